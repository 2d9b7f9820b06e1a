#include "privilegedhelper.h"

int runPrivilegedHelper(int, char **)
{
    return 1;
}
