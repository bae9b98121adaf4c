#pragma once
// The preference values the question framework reads.  Workers read them while the user-interface
// thread may change them, so every value is an atomic and the letters sit behind a lock.
// Stored in the settings group "Defaults".
#include "foundation/text/cstring.h"

#include <QByteArray>

#include <atomic>

class MPreferences
{
public:
    static MPreferences& instance();

    // How often a preference applies; the numbers are the stored ones.
    enum Frequency : int { Never = 0, Sometimes = 1, Always = 2 };

    // How often a new multiple-choice question offers "none of these" (a Frequency).
    int noneOfThese() const { return m_noneOfThese.load(); }
    void setNoneOfThese(int value) { m_noneOfThese.store(value); }
    // Shown choices of new multiple-choice questions (2 to 5).
    int numChoices() const { return m_numChoices.load(); }
    void setNumChoices(int value) { m_numChoices.store(value); }
    // "Scrambling choices always changes the answer".
    int scramble() const { return m_scramble.load(); }
    void setScramble(int value) { m_scramble.store(value); }
    int warnOnHeadingClick() const { return m_warnOnHeadingClick.load(); }
    void setWarnOnHeadingClick(int value) { m_warnOnHeadingClick.store(value); }
    // Whether the screen pages show where a hole punch makes its holes.
    int showPunchHoles() const { return m_showPunchHoles.load(); }
    void setShowPunchHoles(int value) { m_showPunchHoles.store(value); }
    // Ten choice letters: the first five for odd question numbers, the last five for even ones.  A
    // text shorter than ten is padded from "ABCDE".
    QByteArray letters() const;
    void setLetters(const QByteArray& letters);

    // Number of save() calls so far: lets a test see whether a dialog saved.
    int saveCount() const { return m_saveCount.load(); }
    // Writes every value to the group "Defaults" of the program's settings.
    void save();
    // Reads the group back; absent keys keep their values.
    void load();
    // Back to the defaults (tests).
    void reset();

    MPreferences(const MPreferences&) = delete;
    MPreferences& operator=(const MPreferences&) = delete;

private:
    MPreferences() = default;

    std::atomic<int> m_noneOfThese {Never};
    std::atomic<int> m_numChoices {4};
    std::atomic<int> m_scramble {1};
    std::atomic<int> m_warnOnHeadingClick {1};
    std::atomic<int> m_showPunchHoles {0};
    std::atomic<int> m_saveCount {0};
    mutable std::atomic_flag m_lettersLock = ATOMIC_FLAG_INIT;
    QByteArray m_letters = "ABCDEABCDE";
};

inline MPreferences& preferences()
{
    return MPreferences::instance();
}
