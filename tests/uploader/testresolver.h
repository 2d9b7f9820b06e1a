#pragma once

// Host names that the test executable's own getaddrinfo answers, in place of the system
// resolver, for every library in the process (libcurl's resolver thread): one that leads
// to 127.0.0.1 as a name of another machine would, and one whose lookup never ends until
// released. Every other name goes to the system resolver. Link the object library
// pellix::testresolver into the test executable.
namespace TestResolver {

inline constexpr char kLocalName[] = "crash-server.test";
inline constexpr char kStalledName[] = "stalled-resolver.test";

// How many lookups of kStalledName have begun since the last release.
int stalledLookups();
// Ends every waiting lookup of kStalledName with "name not found".
void releaseStalledLookups();

} // namespace TestResolver
