// The Uninstaller's helper mode on its own, as main() dispatches to it.
#include "privilegedhelper.h"

int main(int argc, char *argv[])
{
    return runPrivilegedHelper(argc, argv);
}
