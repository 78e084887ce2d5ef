#!/usr/bin/env bash
# Makes git run the hooks in tools/git-hooks/ (a pre-commit that formats the staged C++ files). The setting
# lives in the configuration that all worktrees of the clone share; as a relative path it names the
# tools/git-hooks/ of whichever worktree commits, so each runs the hook of its own checkout.
set -euo pipefail
cd "$(git -C "$(dirname "$0")" rev-parse --show-toplevel)"
if ! command -v "${CLANG_FORMAT:-clang-format}" >/dev/null; then
    . ./scripts_common.sh
    PACKAGES=clang-format install_missing_packages
fi
git config core.hooksPath tools/git-hooks
echo "pre-commit hook installed: git runs tools/git-hooks/pre-commit (core.hooksPath)"
