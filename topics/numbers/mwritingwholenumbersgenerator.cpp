#include "mwritingwholenumbersgenerator.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/objects/carchive.h"
#include "foundation/objects/mexception.h"
#include "foundation/text/mnumberdisplay.h"
#include "framework/helpers/mnumberwords.h"
#include "framework/mexpquestion.h"
#include "framework/mpreferences.h"
#include "notation/mmathobject.h"
#include "notation/mverticallist.h"
#include "topics/numbers/mnumberform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>
#include <memory>

KELBOR_IMPLEMENT_SERIAL(MWritingWholeNumbersGenerator, CObject, 1)

namespace {

const char* const kHighestPlaces[] = {"Trillions", "Billions", "Millions", "Thousands", "Hundreds", "Tenths"};
const char* const kLowestPlaces[] = {"Ones", "Tenths", "Hundredths", "Thousandths", "Ten thousandths",
    "Hundred thousandths", "Millionths", "Ten millionths", "Hundred millionths", "Billionths"};

char randomDigit(int lo)
{
    return char('0' + randomInt(lo, 9));
}

MMathObject wordsObject(const CString& words)
{
    return MMathObject(MVerticalList(words.constData(), MWritingWholeNumbersGenerator::kWordsWidth));
}

int readInt(const QByteArray& digits)
{
    bool ok = false;
    const int n = digits.isEmpty() ? 0 : digits.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

MWritingWholeNumbersOptions::MWritingWholeNumbersOptions(QWidget* parent)
    : MQueryOptions(parent)
{
    QVBoxLayout* outer = numberform::beginForm(this, "Reading & Writing Numbers", m_freeResponse);
    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("groupBox_Options");
    auto* grid = new QGridLayout(options);
    auto* numbers = new QLabel(tr("Numbers:"), options);
    numbers->setObjectName("label_1");
    m_numRange = new QSlider(Qt::Horizontal, options);
    m_numRange->setObjectName("numRange");
    m_numRange->setRange(0, 10);
    grid->addWidget(numbers, 0, 0);
    grid->addWidget(m_numRange, 0, 1, 1, 3);
    const std::pair<const char*, const char*> ticks[]
        = {{"label_3", "Simple"}, {"label_4", "Average"}, {"label_5", "Complex"}};
    int column = 1;
    for (const auto& [name, text] : ticks) {
        auto* tick = new QLabel(tr(text), options);
        tick->setObjectName(name);
        grid->addWidget(tick, 1, column++);
    }
    auto* highLabel = new QLabel(tr("Highest place value:"), options);
    highLabel->setObjectName("label");
    m_high = new QComboBox(options);
    m_high->setObjectName("IDC_HIGH");
    for (const char* item : kHighestPlaces)
        m_high->addItem(tr(item));
    m_high->setCurrentIndex(2);
    auto* lowLabel = new QLabel(tr("Lowest place value:"), options);
    lowLabel->setObjectName("label_2");
    m_low = new QComboBox(options);
    m_low->setObjectName("IDC_LOW");
    for (const char* item : kLowestPlaces)
        m_low->addItem(tr(item));
    m_low->setCurrentIndex(0);
    grid->addWidget(highLabel, 2, 0);
    grid->addWidget(m_high, 2, 1, 1, 3);
    grid->addWidget(lowLabel, 3, 0);
    grid->addWidget(m_low, 3, 1, 1, 3);
    m_commas = new QCheckBox(tr("Use commas when writing numbers as in 1,048,576"), options);
    m_commas->setObjectName("IDC_COMMAS");
    m_spaces = new QCheckBox(tr("Use spaces in long decimal numbers as in 3.14 159 265 35"), options);
    m_spaces->setObjectName("IDC_SPACES");
    grid->addWidget(m_commas, 4, 0, 1, 4);
    grid->addWidget(m_spaces, 5, 0, 1, 4);
    outer->addWidget(options);
    auto* complexity = new QGroupBox(tr("Complexity"), this);
    complexity->setObjectName("groupBox_Complexity");
    auto* complexityColumn = new QVBoxLayout(complexity);
    m_write = numberform::addRadioRun(complexity, complexityColumn,
        {{"IDC_WRITE", "Write each number with words"}, {"IDC_READ", "Write each number as a numeral"}});
    outer->addWidget(complexity);
    numberform::endForm(this, outer);
    initCommonControls();
    disconnectComboBoxes();
    connect(m_high, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this] { onHighestPlaceChanged(); });
    connect(
        m_low, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onLowestPlaceChanged(); });
}

void MWritingWholeNumbersOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    exchangeRadioGroupIndex(fromControls, m_freeResponse, m_nQuestionType);
    exchangeSliderInt(fromControls, m_numRange, m_nNumberComplexity);
    exchangeComboIndex(fromControls, m_high, m_nHighestPlace);
    exchangeComboIndex(fromControls, m_low, m_nLowestPlace);
    exchangeCheckBoxInt(fromControls, m_commas, m_bUseCommas);
    exchangeCheckBoxInt(fromControls, m_spaces, m_bUseSpaces);
    exchangeRadioGroupIndex(fromControls, m_write, m_nComplexity);
}

void MWritingWholeNumbersOptions::onHighestPlaceChanged()
{
    syncData(true);
    if (m_nHighestPlace == 5 && m_nLowestPlace <= 1) {
        m_nLowestPlace = 2;
        setComboIndexSilently(m_low, m_nLowestPlace);
    }
    optionsChanged();
}

void MWritingWholeNumbersOptions::onLowestPlaceChanged()
{
    syncData(true);
    if (m_nHighestPlace >= 5 && m_nLowestPlace == 0) {
        m_nHighestPlace = 4;
        setComboIndexSilently(m_high, m_nHighestPlace);
    }
    optionsChanged();
}

void MWritingWholeNumbersOptions::setEasyOptions()
{
    m_nNumberComplexity = 1;
    m_nHighestPlace = 3;
    m_nLowestPlace = 0;
    m_nComplexity = 1;
    m_bUseCommas = 1;
    m_bUseSpaces = 0;
}

void MWritingWholeNumbersOptions::setMediumOptions()
{
    m_nNumberComplexity = 5;
    m_nHighestPlace = 2;
    m_nLowestPlace = 0;
    m_nComplexity = 0;
    m_bUseCommas = 1;
    m_bUseSpaces = 0;
}

void MWritingWholeNumbersOptions::setHardOptions()
{
    m_nNumberComplexity = 5;
    m_nHighestPlace = 2;
    m_nLowestPlace = 3;
    m_nComplexity = 0;
    m_bUseCommas = 1;
    m_bUseSpaces = 0;
}

MWritingWholeNumbersGenerator::MWritingWholeNumbersGenerator()
{
    setStandardDirections("DIRECTIONS NOT SET");
    setDescription("DESCRIPTION NOT SET");
}

MWritingWholeNumbersGenerator::~MWritingWholeNumbersGenerator() = default;

MQueryOptions* MWritingWholeNumbersGenerator::makeOptionsDialog(QWidget* parent)
{
    return new MWritingWholeNumbersOptions(parent);
}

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

void MWritingWholeNumbersGenerator::normalise()
{
    m_nQuestionType = m_nQuestionType != 0 ? 1 : 0;
    if (m_nHighestPlace < 0 || m_nHighestPlace > 5)
        m_nHighestPlace = 2;
    if (m_nLowestPlace < 0 || m_nLowestPlace > 9)
        m_nLowestPlace = 0;
    // "Tenths" on top with "Ones" or "Tenths" below leaves no digit or a single one: lowered as
    // the dialog does.
    if (m_nHighestPlace == 5 && m_nLowestPlace == 0)
        m_nLowestPlace = 2;
    m_nComplexity = m_nComplexity != 0 ? 1 : 0;
    m_bUseCommas = m_bUseCommas != 0 ? 1 : 0;
    m_bUseSpaces = m_bUseSpaces != 0 ? 1 : 0;
}

void MWritingWholeNumbersGenerator::Serialize(CArchive& ar)
{
    MGenerator::Serialize(ar);
    if (ar.isStoring()) {
        ar << kVersion << m_nQuestionType << m_nNumberComplexity << m_nHighestPlace << m_nLowestPlace
           << m_bUseCommas << m_bUseSpaces << m_nComplexity;
        return;
    }
    qint32 version = 0;
    ar >> version;
    if (version > kVersion)
        throwFutureVersion();
    ar >> m_nQuestionType >> m_nNumberComplexity >> m_nHighestPlace >> m_nLowestPlace >> m_bUseCommas
        >> m_bUseSpaces >> m_nComplexity;
    normalise();
    settingsToDialog();
}

void MWritingWholeNumbersGenerator::setAnswerFormat(int format)
{
    if (format != 8 && format != 9)
        return;
    MGenerator::setAnswerFormat(format);
    m_nQuestionType = format == 8 ? 1 : 0;
    settingsToDialog();
}

void MWritingWholeNumbersGenerator::settingsToDialog()
{
    if (auto* d = static_cast<MWritingWholeNumbersOptions*>(existingOptionsDialog())) {
        d->m_nQuestionType = m_nQuestionType;
        d->m_nNumberComplexity = m_nNumberComplexity;
        d->m_nHighestPlace = m_nHighestPlace;
        d->m_nLowestPlace = m_nLowestPlace;
        d->m_nComplexity = m_nComplexity;
        d->m_bUseCommas = m_bUseCommas;
        d->m_bUseSpaces = m_bUseSpaces;
    }
}

void MWritingWholeNumbersGenerator::dialogToSettings()
{
    if (auto* d = static_cast<MWritingWholeNumbersOptions*>(existingOptionsDialog())) {
        m_nQuestionType = d->m_nQuestionType;
        m_nNumberComplexity = d->m_nNumberComplexity;
        m_nHighestPlace = d->m_nHighestPlace;
        m_nLowestPlace = d->m_nLowestPlace;
        m_nComplexity = d->m_nComplexity;
        m_bUseCommas = d->m_bUseCommas;
        m_bUseSpaces = d->m_bUseSpaces;
        normalise();
    }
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
    for (int i = 1; i < s.size(); ++i)
        if (s[i] != '.')
            s[i] = percentChance(zeros) ? '0' : randomDigit(1);
    if (m_nDecimalDigits > 0)
        s[s.size() - 1] = randomDigit(1);
    m_strDigits = CString(s.constData());
}

CString MWritingWholeNumbersGenerator::makeWrongAnswer() const
{
    QByteArray s(m_strDigits.constData());
    const bool hasDecimals = m_nDecimalDigits > 0;
    auto position = [&s]() { return randomInt(1, s.size() - 1); };
    if (percentChance(20) && !hasDecimals && m_nComplexity == 0) {
        // Period names one step off, or left out.
        QByteArray words(numberWords(m_strDigits).constData());
        if (percentChance(50)) {
            words.replace("thousand", "");
            words.replace("million", "thousand");
            words.replace("billion", "million");
            words.replace("trillion", "billion");
        } else {
            for (const char* name : {" thousand", " million", " billion", " trillion"})
                words.replace(name, "");
        }
        return CString(words.constData());
    }
    if (percentChance(20) && m_nWholeDigits < 15) {
        s.insert(position(), '0');
    } else if (percentChance(20) && m_nDecimalDigits != 1) {
        int p = position();
        for (int i = 0; i < kMaxDraws && s[p] == '.'; ++i)
            p = position();
        if (s[p] != '.')
            s.remove(p, 1);
    } else if (m_nWholeDigits + m_nDecimalDigits < 12 && hasDecimals && percentChance(20)) {
        s.replace(".", "");
    } else {
        int p = position();
        for (int i = 0; i < kMaxDraws && s[p] == '.'; ++i)
            p = position();
        if (s[p] != '.')
            s[p] = char('0' + randomInt(0, 9));
    }
    const CString changed(s.constData());
    return m_nComplexity == 0 ? numberWords(changed) : numeral(changed);
}

MQuestion* MWritingWholeNumbersGenerator::generateQuestion()
{
    buildNumber();
    const CString words = numberWords(m_strDigits);
    const CString shown = numeral(m_strDigits);

    auto q = std::make_unique<MExpQuestion>();
    q->setAnswerFormat(m_nQuestionType == 1 ? 8 : 9);
    q->setChoiceCount(preferences().numChoices());
    q->setAnswersRevealed(answersRevealed());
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
    for (int index = 1, draws = 0; index < 5; ++draws) {
        if (draws >= kMaxDraws || m_strDigits.length() < 2) {
            // Too few digits to go wrong in four ways.
            q->setProblem(MMathList(MMathObject(MExpression(std::numeric_limits<double>::quiet_NaN()))));
            return q.release();
        }
        const CString wrong = makeWrongAnswer();
        const MMathObject item = m_nComplexity == 0 ? wordsObject(wrong) : MMathObject(wrong);
        if (q->setChoice(index, item, false))
            ++index;
    }
    setSpacing(700);
    q->setSpace(700);
    q->scrambleChoices(true);
    return q.release();
}
