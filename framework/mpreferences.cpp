#include "framework/mpreferences.h"

#include <QSettings>

namespace {
class LettersLock
{
public:
    explicit LettersLock(std::atomic_flag& flag)
        : m_flag(flag)
    {
        while (m_flag.test_and_set(std::memory_order_acquire)) { }
    }
    ~LettersLock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag& m_flag;
};

QByteArray tenLetters(const QByteArray& letters)
{
    QByteArray out = letters.left(10);
    static const char fallback[] = "ABCDEABCDE";
    while (out.size() < 10)
        out.append(fallback[out.size()]);
    return out;
}
} // namespace

MPreferences& MPreferences::instance()
{
    static MPreferences preferences;
    return preferences;
}

QByteArray MPreferences::letters() const
{
    LettersLock lock(m_lettersLock);
    return m_letters;
}

void MPreferences::setLetters(const QByteArray& letters)
{
    const QByteArray ten = tenLetters(letters);
    LettersLock lock(m_lettersLock);
    m_letters = ten;
}

void MPreferences::save()
{
    QSettings settings;
    settings.beginGroup("Defaults");
    settings.setValue("NoneOfThese", noneOfThese());
    settings.setValue("NumChoices", numChoices());
    settings.setValue("Scramble", scramble());
    settings.setValue("WarnOnHeadingClick", warnOnHeadingClick());
    settings.setValue("ShowPunchHoles", showPunchHoles());
    settings.setValue("Letters", QString::fromLatin1(letters()));
    settings.endGroup();
    ++m_saveCount;
}

void MPreferences::load()
{
    QSettings settings;
    settings.beginGroup("Defaults");
    setNoneOfThese(settings.value("NoneOfThese", noneOfThese()).toInt());
    setNumChoices(settings.value("NumChoices", numChoices()).toInt());
    setScramble(settings.value("Scramble", scramble()).toInt());
    setWarnOnHeadingClick(settings.value("WarnOnHeadingClick", warnOnHeadingClick()).toInt());
    setShowPunchHoles(settings.value("ShowPunchHoles", showPunchHoles()).toInt());
    setLetters(settings.value("Letters", QString::fromLatin1(letters())).toString().toLatin1());
    settings.endGroup();
}

void MPreferences::reset()
{
    setNoneOfThese(Never);
    setNumChoices(4);
    setScramble(1);
    setWarnOnHeadingClick(1);
    setShowPunchHoles(0);
    setLetters("ABCDEABCDE");
}
