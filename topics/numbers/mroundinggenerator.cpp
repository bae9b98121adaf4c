#include "mroundinggenerator.h"

#include "expression/mexpression.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mnumberdisplay.h"
#include "framework/helpers/mnumberwords.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mfancytext.h"
#include "notation/mmathobject.h"
#include "topics/numbers/mnumberform.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MRoundingGenerator, CObject, 1)
KELBOR_IMPLEMENT_SERIAL(MNamingPlacesGenerator, MRoundingGenerator, 1)

namespace {

const std::pair<const char*, const char*> kPlaces[16] = {{"IDC_BILLIONS", "Billions"},
    {"IDC_100MILLION", "Hundred millions"}, {"IDC_10MILLIONS", "Ten millions"}, {"IDC_MILLIONS", "Millions"},
    {"IDC_100THOUSANDS", "Hundred thousands"}, {"IDC_10THOUSANDS", "Ten thousands"},
    {"IDC_THOUSANDS", "Thousands"}, {"IDC_HUNDREDS", "Hundreds"}, {"IDC_TENS", "Tens"}, {"IDC_ONES", "Ones"},
    {"IDC_TENTHS", "Tenths"}, {"IDC_HUNDREDTHS", "Hundredths"}, {"IDC_THOUSANDTHS", "Thousandths"},
    {"IDC_10THOUSANDTHS", "Ten-thousandths"}, {"IDC_100THOUSANDTHS", "Hundred-thousandths"},
    {"IDC_MILLIONTHS", "Millionths"}};
constexpr int kOnes = 9;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int readInt(const QByteArray& digits)
{
    bool ok = false;
    const int n = digits.isEmpty() ? 0 : digits.toInt(&ok);
    return ok ? n : 0;
}

CString grouped(const CString& digits, bool commas, bool spaces, int& cursor)
{
    return groupDigits(digits, cursor, commas, spaces);
}

} // namespace

MRoundingOptions::MRoundingOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    QVBoxLayout* outer = numberform::beginForm(this, "Decimal Places and Rounding", m_freeResponse);
    auto* places = new QGroupBox(tr("Use the following places"), this);
    places->setObjectName("groupBox_Use_the_following_places");
    auto* grid = new QGridLayout(places);
    for (int i = 0; i < 16; ++i) {
        m_places[size_t(i)] = new QCheckBox(tr(kPlaces[i].second), places);
        m_places[size_t(i)]->setObjectName(kPlaces[i].first);
        // Billions to hundreds in the first column, tens to millionths in the second.
        grid->addWidget(m_places[size_t(i)], i < 8 ? i : i - 8, i < 8 ? 0 : 1);
    }
    auto* indicate = new QGroupBox(tr("Indicate place to round to"), places);
    indicate->setObjectName("groupBox_Indicate_place_to_round_to");
    auto* indicateColumn = new QVBoxLayout(indicate);
    m_byName = numberform::addRadioRun(
        indicate, indicateColumn, {{"IDC_BYNAME", "By name"}, {"IDC_BYUNDERLINE", "With an underline"}});
    m_byUnderline = indicate->findChild<QRadioButton*>("IDC_BYUNDERLINE");
    grid->addWidget(indicate, 8, 0, 1, 2);
    m_commas = new QCheckBox(tr("Use commas when writing numbers as in 1,048,576"), places);
    m_commas->setObjectName("IDC_COMMAS");
    m_spaces = new QCheckBox(tr("Use spaces in long decimal numbers as in 3.14 159 265 35"), places);
    m_spaces->setObjectName("IDC_SPACES");
    grid->addWidget(m_commas, 9, 0, 1, 2);
    grid->addWidget(m_spaces, 10, 0, 1, 2);
    outer->addWidget(places);
    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* complexityColumn = new QVBoxLayout(complexity);
    m_name = numberform::addRadioRun(complexity, complexityColumn,
        {{"IDC_NAME", "Name the place indicated"}, {"IDC_ROUND", "Round to the place indicated"}});
    outer->addWidget(complexity);
    numberform::endForm(this, outer);
    initCommonControls();
}

void MRoundingOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    for (size_t i = 0; i < 16; ++i)
        exchangeCheckBoxInt(fromControls, m_places[i], m_nUsePlace[i]);
    exchangeRadioGroupIndex(fromControls, m_byName, m_nIndicateBy);
    exchangeCheckBoxInt(fromControls, m_commas, m_bUseCommas);
    exchangeCheckBoxInt(fromControls, m_spaces, m_bUseSpaces);
    exchangeRadioGroupIndex(fromControls, m_name, m_nComplexity);
}

void MRoundingOptions::optionsChanged()
{
    syncData(true);
    // Naming always shows the digit underlined.
    const bool naming = m_nComplexity == 0;
    m_byName->setEnabled(!naming);
    m_byUnderline->setEnabled(!naming);
    if (naming) {
        m_byUnderline->setChecked(true);
        m_byName->setChecked(false);
    }
    // Something must stay to ask: with every place off the ones come back.
    bool any = false;
    for (int flag : m_nUsePlace)
        any = any || flag != 0;
    if (!any) {
        m_nUsePlace[kOnes] = 1;
        syncData(false);
    }
    syncData(true);
    updateExamples();
}

void MRoundingOptions::setEasyOptions()
{
    m_nUsePlace.fill(1);
    m_nIndicateBy = 1;
    m_nComplexity = 0;
    m_bUseCommas = 1;
    m_bUseSpaces = 0;
}

void MRoundingOptions::setMediumOptions()
{
    m_nUsePlace.fill(0);
    for (int i = 0; i < 9; ++i)
        m_nUsePlace[size_t(i)] = 1;
    m_nIndicateBy = 1;
    m_nComplexity = 1;
    m_bUseCommas = 1;
    m_bUseSpaces = 0;
}

void MRoundingOptions::setHardOptions()
{
    m_nUsePlace.fill(1);
    m_nIndicateBy = 1;
    m_nComplexity = 1;
    m_bUseCommas = 1;
    m_bUseSpaces = 0;
}

MRoundingGenerator::MRoundingGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MRoundingGenerator::~MRoundingGenerator() = default;

MNamingPlacesGenerator::MNamingPlacesGenerator()
{
    m_nUsePlace.fill(1);
    m_nComplexity = 0;
}

MQueryOptions* MRoundingGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MRoundingOptions(parent);
}

void MRoundingGenerator::normalise()
{
    m_nQuestionType = m_nQuestionType != 0 ? 1 : 0;
    for (qint32& flag : m_nUsePlace)
        flag = flag != 0 ? 1 : 0;
    m_nIndicateBy = m_nIndicateBy != 0 ? 1 : 0;
    m_nComplexity = m_nComplexity != 0 ? 1 : 0;
    m_bUseCommas = m_bUseCommas != 0 ? 1 : 0;
    m_bUseSpaces = m_bUseSpaces != 0 ? 1 : 0;
}

void MRoundingGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nQuestionType;
        for (qint32 flag : m_nUsePlace)
            ar << flag;
        ar << m_nIndicateBy << m_bUseCommas << m_bUseSpaces << m_nComplexity;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nQuestionType;
    for (qint32& flag : m_nUsePlace)
        ar >> flag;
    ar >> m_nIndicateBy >> m_bUseCommas >> m_bUseSpaces >> m_nComplexity;
    normalise();
    settingsToDialog();
}

void MRoundingGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MRoundingGenerator::settingsToDialog()
{
    if (auto* d = static_cast<MRoundingOptions*>(existingOptionsDialog())) {
        d->m_nQuestionType = m_nQuestionType;
        for (size_t i = 0; i < 16; ++i)
            d->m_nUsePlace[i] = m_nUsePlace[i];
        d->m_nIndicateBy = m_nIndicateBy;
        d->m_nComplexity = m_nComplexity;
        d->m_bUseCommas = m_bUseCommas;
        d->m_bUseSpaces = m_bUseSpaces;
    }
}

void MRoundingGenerator::dialogToSettings()
{
    if (auto* d = static_cast<MRoundingOptions*>(existingOptionsDialog())) {
        m_nQuestionType = d->m_nQuestionType;
        for (size_t i = 0; i < 16; ++i)
            m_nUsePlace[i] = d->m_nUsePlace[i];
        m_nIndicateBy = d->m_nIndicateBy;
        m_nComplexity = d->m_nComplexity;
        m_bUseCommas = d->m_bUseCommas;
        m_bUseSpaces = d->m_bUseSpaces;
        normalise();
    }
}

CString MRoundingGenerator::roundDigitString(const CString& text, int i, bool truncate)
{
    QByteArray s(text.constData());
    const int L = s.size();
    if (i < 0 || i > L - 2)
        return text;
    int decider = -1;
    for (int j = i + 1; j < L && decider < 0; ++j)
        if (s[j] != '.' && s[j] != ' ' && s[j] != ',')
            decider = j;
    if (decider < 0)
        return text;
    if (s[decider] >= '5') {
        int j = i;
        for (;;) {
            while (j >= 0 && !isDigit(s[j]))
                --j;
            if (j < 0) {
                s.prepend('1');
                ++i;
                break;
            }
            if (s[j] == '9') {
                s[j] = '0';
                --j;
            } else {
                s[j] = char(s.at(j) + 1);
                break;
            }
        }
    }
    for (int j = i + 1; j < s.size(); ++j)
        if (isDigit(s[j]))
            s[j] = '0';
    const int point = s.indexOf('.');
    if (truncate && point >= 0)
        s = point > i ? s.left(point) : s.left(i + 1);
    return CString(s.constData());
}

CString MRoundingGenerator::comparableNumberText(const CString& text)
{
    QByteArray s(text.constData());
    int start = 0;
    while (start < s.size() && (s[start] == '0' || s[start] == ','))
        ++start;
    s = s.mid(start);
    if (s.contains('.'))
        while (!s.isEmpty() && (s.endsWith('0') || s.endsWith(' ')))
            s.chop(1);
    while (s.endsWith('.'))
        s.chop(1);
    return CString(s.constData());
}

MMathList MRoundingGenerator::underlinedDigitList(const CString& text, int index)
{
    const QByteArray s(text.constData());
    MMathList list;
    if (index > 0)
        list.append(MMathObject(CString(s.left(index).constData())));
    if (index >= 0 && index < s.size())
        list.append(MMathObject(MFancyText(
            CString(s.mid(index, 1).constData()), MFancyText::Underline, 12, CString("Times New Roman"), 0)));
    if (index + 1 < s.size())
        list.append(MMathObject(CString(s.mid(index + 1).constData())));
    return list;
}

void MRoundingGenerator::choosePlace()
{
    bool any = false;
    for (int flag : m_nUsePlace)
        any = any || flag != 0;
    if (!any) {
        m_nPlaceExponent = 0;
    } else {
        int e = randomInt(-6, 9);
        for (int i = 0; i < kMaxDraws && !m_nUsePlace[size_t(9 - e)]; ++i)
            e = randomInt(-6, 9);
        m_nPlaceExponent = m_nUsePlace[size_t(9 - e)] ? e : 0;
    }
    m_nDigitIndex = digitIndexOf(m_nPlaceExponent);
}

void MRoundingGenerator::trimDigitString()
{
    bool anyWhole = false, anyDecimal = false;
    for (int i = 0; i < 16; ++i)
        (i <= kOnes ? anyWhole : anyDecimal) |= m_nUsePlace[size_t(i)] != 0;
    QByteArray s(m_strDigits.constData());
    int d = m_nDigitIndex;
    const bool roundingOnes = m_nComplexity == 1 && m_nPlaceExponent == 0;
    auto trailingCut = [&](bool rounding7To8) {
        const int room = s.size() - 2 - d;
        int n = randomInt(3 * room / 5, room);
        if (rounding7To8 ? n >= 7 : n > 7)
            n = 8;
        if (roundingOnes && n >= 7)
            n = 5;
        s.chop(std::max(0, std::min(n, int(s.size()) - d - 1)));
    };
    if (!anyDecimal) {
        s = roundingOnes ? s.left(12) : s.left(10);
        int c = randomInt(d / 3, d);
        if (c >= 10)
            c = 9;
        s.remove(0, c);
        d -= c;
    } else if (!anyWhole) {
        const int point = s.indexOf('.');
        if (point >= 0) {
            s = QByteArray(1, char('0' + randomInt(0, 9))) + s.mid(point);
            d -= point - 1;
        }
        trailingCut(false);
    } else {
        int c = m_nPlaceExponent < 0 ? 10 - randomInt(0, 2) : randomInt(d / 2, d);
        if (c >= 10)
            c = 9;
        s.remove(0, c);
        d -= c;
        trailingCut(true);
    }
    m_strDigits = CString(s.constData());
    m_nDigitIndex = d;
}

std::array<int, 6> MRoundingGenerator::duplicateKey() const
{
    QByteArray s(m_strDigits.constData());
    s.replace(".", "");
    std::array<int, 6> key {m_nPlaceExponent, 0, 0, 0, 0, 0};
    const int a = s.size() / 5;
    if (a <= 0) {
        key[1] = readInt(s);
        return key;
    }
    key[1] = readInt(s.left(a));
    for (int i = 1; i < 4; ++i)
        key[size_t(i + 1)] = readInt(s.mid(i * a + 1, a));
    key[5] = readInt(s.mid(4 * a + 1));
    return key;
}

MQuestion* MRoundingGenerator::generateQuestion()
{
    // Ten whole digits, the point, seven decimals; then the place and the cut to this question.
    QByteArray digits;
    for (int i = 0; i < 10; ++i)
        digits += char('0' + randomInt(0, 9));
    digits += '.';
    for (int i = 0; i < 7; ++i)
        digits += char('0' + randomInt(0, 9));
    m_strDigits = CString(digits.constData());
    choosePlace();
    if (m_nComplexity == 1 && percentChance(25)) {
        QByteArray s(m_strDigits.constData());
        s[m_nDigitIndex] = '9';
        m_strDigits = CString(s.constData());
    }
    trimDigitString();
    {
        QByteArray s(m_strDigits.constData());
        bool allZero = true;
        for (int i = 0; i <= m_nDigitIndex && i < s.size(); ++i)
            allZero = allZero && s[i] == '0';
        if (allZero) {
            s[randomInt(0, m_nDigitIndex)] = char('0' + randomInt(1, 9));
            m_strDigits = CString(s.constData());
        }
    }
    int cursor = m_nDigitIndex;
    const CString shown = grouped(m_strDigits, m_bUseCommas != 0, m_bUseSpaces != 0, cursor);
    MMathList problem;
    MMathList answer;
    if (m_nComplexity == 0) {
        problem = underlinedDigitList(shown, cursor);
        answer = MMathList(MMathObject(placeName(m_nPlaceExponent, true)));
    } else {
        if (m_nIndicateBy == 0) {
            problem.append(MMathObject(shown));
            problem.append(MMathObject(CString(";  ")));
            problem.append(MMathObject(placeName(m_nPlaceExponent, true)));
        } else {
            problem = underlinedDigitList(shown, cursor);
        }
        int unused = 0;
        m_strAnswer = grouped(
            roundDigitString(m_strDigits, m_nDigitIndex, true), m_bUseCommas != 0, m_bUseSpaces != 0, unused);
        answer = MMathList(MMathObject(m_strAnswer));
    }

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
    const std::array<int, 6> key = duplicateKey();
    q->setDuplicateKey(kKind, key[0], key[1], key[2], key[3], key[4], key[5]);
    if (m_nComplexity == 0) {
        q->setInstruction("Name the decimal place: ");
        setStandardDirections("Write the name of each decimal place indicated.");
        setDescription("Naming Decimal Places");
    } else {
        q->setInstruction("Round: ");
        setStandardDirections("Round each to the place indicated.");
        setDescription("Rounding");
    }
    q->setProblem(problem);
    q->setChoice(0, answer, true);

    int e = m_nPlaceExponent;
    int d = m_nDigitIndex;
    const CString comparableAnswer = comparableNumberText(m_strAnswer);
    for (int index = 1, attempt = 0; index < 5; ++attempt) {
        if (attempt >= kMaxDraws) {
            q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
            return q.release();
        }
        CString candidate;
        if (m_nComplexity == 0) {
            if (percentChance(30)) {
                e = -e;
            } else {
                e += randomInt(-3, 3, true);
                if (e < -6 || e > 9)
                    e = randomInt(-6, 9);
            }
            candidate = placeName(e, true);
        } else {
            QByteArray s(m_strDigits.constData());
            const int L = s.size();
            if (percentChance(33)) {
                // Rounding to a neighbouring place.
                int moves = 0;
                do {
                    d += randomInt(-1, 1, true);
                    if (d < 0 || d >= L)
                        d = randomInt(1, L - 1);
                } while (s[d] == '.' && ++moves < kMaxDraws);
            } else if (percentChance(50) && d + 1 < L && s[d + 1] != '.') {
                // Rounding the wrong way.
                s[d + 1] = s[d + 1] <= '4' ? '5' : '4';
            } else {
                char c = char(s.at(d) + (percentChance(50) ? 1 : -1));
                if (c > '9')
                    c = char('0' + randomInt(0, 8));
                else if (c < '0')
                    c = char('0' + randomInt(1, 9));
                s[d] = c;
            }
            int unused = 0;
            candidate = grouped(roundDigitString(CString(s.constData()), d, true), m_bUseCommas != 0,
                m_bUseSpaces != 0, unused);
            if (comparableNumberText(candidate) == comparableAnswer)
                continue;
        }
        if (q->setChoice(index, MMathObject(candidate), false))
            ++index;
    }
    q->scrambleChoices(true);
    return q.release();
}
