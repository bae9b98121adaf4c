/*
 * Asks for a number to be turned from digits into words or from words into digits, with four wrong
 * choices. buildNumber fills m_strDigits, a plain digit string with an optional point, and the
 * problem, the right choice and the duplicate key are derived from it. makeWrongAnswer then alters
 * a copy of that string, or only its words, until four choices are taken. Commas and spaces are
 * added only for display, so comparisons work on bare digits.
 */
#include "mwritingwholenumbersgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/text/mnumberdisplay.h"
#include "framework/helpers/mnumberwords.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"

#include <algorithm>
#include <memory>
#include <vector>

KELBOR_IMPLEMENT_SERIAL(MWritingWholeNumbersGenerator, CObject, 1)

namespace {

char randomDigit(int lo)
{
    return char('0' + randomInt(lo, 9));
}

// The digits of one value: "899.20" and "899.2" are the same number.
CString valueDigits(const CString& digits)
{
    QByteArray s(digits.constData());
    // Zeros may go only behind a point; without this test 1200 would become 12.
    if (s.contains('.'))
        while (s.endsWith('0'))
            s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    return CString(s.constData());
}

MMathObject wordsObject(const CString& words)
{
    return MMathObject(MVerticalList(words.constData(), MWritingWholeNumbersGenerator::kWordsWidth));
}

int readInt(const QByteArray& digits)
{
    bool ok = false;
    // An empty piece, or one too large for an int, counts as 0.
    const int n = digits.isEmpty() ? 0 : digits.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

MWritingWholeNumbersGenerator::MWritingWholeNumbersGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

// Falls in steps of 9: complexity 0 gives 90, 5 gives 45 and 10 gives 0.
int MWritingWholeNumbersGenerator::zeroPercent(int numberComplexity)
{
    return numberComplexity >= 0 && numberComplexity <= 10 ? 90 - 9 * numberComplexity : 13;
}

std::array<int, 6> MWritingWholeNumbersGenerator::duplicateKeyOf(const CString& digits)
{
    QByteArray s(digits.constData());
    s.replace(".", "");
    std::array<int, 6> key {};
    const int n = s.size();
    // Up to 15 whole and 9 decimal digits split into pieces of at most four, which fit an int.
    // Under five digits a piece would have no length, so the whole value goes into key[1]: 0.75 is
    // read as 075 and gives 75.
    const int a = n / 5;
    if (a <= 0) {
        key[1] = readInt(s);
        return key;
    }
    key[0] = readInt(s.left(a));
    for (int i = 1; i < 5; ++i)
        key[i] = readInt(s.mid(i * a + 1, a));
    key[5] = readInt(s.mid(5 * a + 1));
    return key;
}

CString MWritingWholeNumbersGenerator::numeral(const CString& digits) const
{
    int cursor = 0;
    return groupDigits(digits, cursor, m_bUseCommas != 0, m_bUseSpaces != 0);
}

void MWritingWholeNumbersGenerator::buildNumber()
{
    switch (m_nHighestPlace) {
    case 0:
        m_nWholeDigits = randomInt(13, 15);
        break;
    case 1:
        m_nWholeDigits = randomInt(10, 12);
        break;
    case 2:
        m_nWholeDigits = randomInt(7, 9);
        break;
    case 3:
        m_nWholeDigits = randomInt(4, 6);
        break;
    case 4:
        m_nWholeDigits = 3;
        break;
    default:
        m_nWholeDigits = 0;
        break;
    }
    m_nDecimalDigits = m_nLowestPlace;
    // The digits with no zero at either edge.
    QByteArray s;
    for (int i = 0; i < m_nWholeDigits; ++i)
        s += char('0' + randomInt(0, 9));
    if (!s.isEmpty() && s[0] == '0')
        s[0] = randomDigit(1);
    if (m_nWholeDigits == 0 && m_nDecimalDigits > 0)
        s = "0";
    if (m_nDecimalDigits > 0) {
        s += '.';
        for (int i = 0; i < m_nDecimalDigits; ++i)
            s += char('0' + randomInt(0, 9));
        if (s.endsWith('0'))
            s[s.size() - 1] = randomDigit(1);
    }
    const int zeros = zeroPercent(m_nNumberComplexity);
    // Starts at 1 so that the first digit stays nonzero, or stays the single 0 before a point.
    // This pass can put a zero at the end, so after a point the last digit is drawn again from 1
    // to 9.
    for (int i = 1; i < s.size(); ++i)
        if (s[i] != '.')
            s[i] = percentChance(zeros) ? '0' : randomDigit(1);
    if (m_nDecimalDigits > 0)
        s[s.size() - 1] = randomDigit(1);
    m_strDigits = CString(s.constData());
}

CString MWritingWholeNumbersGenerator::makeWrongAnswer(CString& digits) const
{
    digits = CString();
    QByteArray s(m_strDigits.constData());
    const bool hasDecimals = m_nDecimalDigits > 0;
    // Never 0, so the first digit stays in place; this needs at least two characters, which the
    // caller checks beforehand.
    auto position = [&s]() { return randomInt(1, s.size() - 1); };
    if (percentChance(20) && !hasDecimals && m_nComplexity == 0) {
        // Period names one step off, or left out.
        QByteArray words(numberWords(m_strDigits).constData());
        if (percentChance(50)) {
            // Smallest name first, so each is moved only once: "two million, five thousand"
            // becomes "two thousand, five". In the reverse order a trillion would be renamed at
            // each step and vanish.
            words.replace("thousand", "");
            words.replace("million", "thousand");
            words.replace("billion", "million");
            words.replace("trillion", "billion");
        } else {
            for (const char* name : {" thousand", " million", " billion", " trillion"})
                words.replace(name, "");
        }
        // A period name taken out leaves no space before its comma.
        words = words.simplified().replace(" ,", ",");
        return CString(words.constData());
    }
    // Each test gets its chance only after those before it fail. For a whole number under 15
    // digits asked in words, the shares are 20% changed words, 16% extra zero, 12.8% lost digit
    // and 51.2% redrawn digit. A 15-digit whole part gets no extra zero, which would take it past
    // the trillions.
    if (percentChance(20) && m_nWholeDigits < 15) {
        s.insert(position(), '0');
    } else if (percentChance(20) && m_nDecimalDigits != 1) {
        // Numbers with a single decimal digit do not come here, as losing it would leave a bare
        // point at the end.
        int p = position();
        for (int i = 0; i < topickit::kMaxDraws && s[p] == '.'; ++i)
            p = position();
        if (s[p] != '.')
            s.remove(p, 1);
    } else if (m_nWholeDigits + m_nDecimalDigits < 12 && hasDecimals && percentChance(20)) {
        s.replace(".", "");
    } else {
        int p = position();
        for (int i = 0; i < topickit::kMaxDraws && s[p] == '.'; ++i)
            p = position();
        // The same digit may be drawn again; generateQuestion then finds the value in its list and
        // retries.
        if (s[p] != '.')
            s[p] = char('0' + randomInt(0, 9));
    }
    const CString changed(s.constData());
    digits = changed;
    return m_nComplexity == 0 ? numberWords(changed) : numeral(changed);
}

MQuestion* MWritingWholeNumbersGenerator::generateQuestion()
{
    buildNumber();
    const CString words = numberWords(m_strDigits);
    const CString shown = numeral(m_strDigits);

    std::unique_ptr<MExpQuestion> q = newQuestion();
    const std::array<int, 6> key = duplicateKeyOf(m_strDigits);
    q->setDuplicateKey(kKind, key[0], key[1], key[2], key[3], key[4], key[5]);
    if (m_nComplexity == 0) {
        q->setInstruction("Write with word: ");
        setStandardDirections("Write each numeral in words.");
        setDescription("Writing Numerals in Word Form");
        q->setProblem(MMathList(MMathObject(shown)));
        q->setChoice(0, wordsObject(words), true);
    } else {
        q->setInstruction("Write as a numeral: ");
        setStandardDirections("Write each as a numeral.");
        setDescription("Changing A Number From Words To Symbols");
        q->setProblem(MMathList(wordsObject(words)));
        q->setChoice(0, MMathObject(shown), true);
    }
    std::vector<CString> values {valueDigits(m_strDigits)};
    for (int index = 1, draws = 0; index < 5; ++draws) {
        if (draws >= topickit::kMaxDraws || m_strDigits.length() < 2) {
            // Too few digits to go wrong in four ways.
            return topickit::refuse(std::move(q));
        }
        CString digits;
        const CString wrong = makeWrongAnswer(digits);
        const CString value = valueDigits(digits);
        // A change to the words alone has no digits to compare, so for it setChoice alone decides.
        if (!digits.isEmpty() && std::find(values.begin(), values.end(), value) != values.end())
            continue;
        const MMathObject item = m_nComplexity == 0 ? wordsObject(wrong) : MMathObject(wrong);
        if (q->setChoice(index, item, false)) {
            ++index;
            if (!digits.isEmpty())
                values.push_back(value);
        }
    }
    setSpacing(700);
    q->setSpace(700);
    q->scrambleChoices(true);
    return q.release();
}
