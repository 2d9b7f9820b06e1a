#pragma once

// The whole life of the PellixDashboard program: the single-instance check and the
// command line ("--quit", "--quiet", "--testcrash"), the start of the platform, the
// Qt Quick scene, the event loop and the shutdown. Returns the exit code: 0, or 1 when
// a running dashboard could not be reached or would not end, or -1 when the main
// window could not be made.
int runDashboard(int &argc, char **argv);
