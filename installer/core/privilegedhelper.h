#pragma once

// The option that starts the Uninstaller as its privileged helper: the part of the
// removal that needs root, run through pkexec on behalf of the interface. The helper
// takes nothing else from its caller; it reports on its standard output.
constexpr char kPrivilegedHelperOption[] = "--privileged-removal";

// The helper's main: main() hands over when the first argument is the option above,
// before it creates an application object (the helper makes its own). Returns the
// process's exit code.
int runPrivilegedHelper(int argc, char **argv);
