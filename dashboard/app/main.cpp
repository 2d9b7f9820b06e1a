/*
 * Hands the whole run to runDashboard() and returns its exit code.
 */
#include "app/dashboardstartup.h"

int main(int argc, char **argv)
{
    return runDashboard(argc, argv);
}
