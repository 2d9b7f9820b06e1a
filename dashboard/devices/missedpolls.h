#pragma once

#include <atomic>

// The presence bookkeeping of one controller's polls: the controller counts as missing
// at the fifth unanswered poll in a row, and every answer ends the count. A poll that
// cannot get the transport lock, or whose reply does not answer it, counts as
// unanswered.
//
// One thread polls; the counts are atomic so that others may read them.
class MissedPolls
{
public:
    static constexpr int kMissedPollsUndetected = 5;

    struct Answer {
        // One or more polls had gone unanswered before this answer.
        bool afterMisses = false;
        // The controller did not count as answering before (after a miss, or at first
        // for a controller that starts undetected).
        bool afterSilence = false;
    };

    explicit MissedPolls(bool detected)
        : m_detected(detected)
    {
    }

    Answer answered()
    {
        Answer answer;
        answer.afterMisses = m_missed.exchange(0) > 0;
        answer.afterSilence = !m_detected.exchange(true);
        return answer;
    }

    // Counts an unanswered poll; true exactly at the fifth in a row.
    bool missed()
    {
        m_detected = false;
        return ++m_missed == kMissedPollsUndetected;
    }

    int count() const { return m_missed; }
    bool isDetected() const { return m_detected; }

private:
    std::atomic<int> m_missed{0};
    std::atomic<bool> m_detected;
};
