// Sanitizer settings of the libFuzzer programs: undefined behaviour is a finding like a crash, and
// the font database's caches that live as long as the application are not leaks.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KELBOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
