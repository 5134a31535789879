// A shared library with the modules' outside dependencies and no code of ours: what loading a
// module costs before any of our start-up runs (the load benchmark's yardstick).
extern "C" __attribute__((visibility("default"))) int velor_baseline() { return 0; }
