// Sanitizer builds of the programs that open a GL context (the game and the desktop shell's tests).
// Mesa's driver leaves allocations behind when SDL unloads it at exit, from a library that is gone by
// then, so no suppression can name it and every run would fail; these processes check no leaks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
