// Keeps a library buildable while its area has no sources yet.
