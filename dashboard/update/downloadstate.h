#pragma once

class Downloader;

// The two states of a Downloader. Each transition replaces the state object; it
// happens only when the current state accepts the event.
namespace FtpDownload {

enum Event { StopOrFinished = 0, Start = 1 };

class DownloadState
{
public:
    virtual ~DownloadState() = default;
    virtual bool canHandle(int event) const = 0;
    virtual void enter(Downloader &downloader) = 0;
};

// No transfer: accepts Start.
class IdleState : public DownloadState
{
public:
    bool canHandle(int event) const override;
    // Forgets the transfer: aborts its reply and closes the target.
    void enter(Downloader &downloader) override;
};

// A transfer runs: accepts StopOrFinished.
class LoadingState : public DownloadState
{
public:
    bool canHandle(int event) const override;
    // Opens the target and sends the request.
    void enter(Downloader &downloader) override;
};

} // namespace FtpDownload
