#pragma once
// What every test file includes: GoogleTest comes parsed once for all the test programs instead of once per file.
// (QtTest stays out: whether it brings its network part depends on the program, which one header cannot serve.)
#include "pch_forms.h"
#include <gtest/gtest.h>
