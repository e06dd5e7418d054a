// The translation unit that compiles the test programs' precompiled headers (cmake/KvTargets.cmake);
// it holds nothing of its own.
