/*
 * Two states gate a transfer: idle accepts only Start and cleans up on entry, loading accepts only
 * StopOrFinished and sends the request on entry.
 */
#include "update/downloadstate.h"

#include "update/downloader.h"

namespace FtpDownload {

bool IdleState::canHandle(int event) const
{
    return event == Start;
}

void IdleState::enter(Downloader &downloader)
{
    downloader.returnToIdle();
}

bool LoadingState::canHandle(int event) const
{
    return event == StopOrFinished;
}

void LoadingState::enter(Downloader &downloader)
{
    downloader.sendRequest();
}

} // namespace FtpDownload
