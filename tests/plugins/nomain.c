/* A library that is no plug-in: it lacks the main entry. */
__attribute__((visibility("default"))) int NotAPlugin(void) { return 42; }
