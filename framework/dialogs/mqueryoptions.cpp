#include "framework/dialogs/mqueryoptions.h"

#include "foundation/objects/mobjectcopy.h"
#include "framework/dialogs/mquestionwidget.h"
#include "framework/dialogs/mtextlimit.h"
#include "framework/mgenerator.h"
#include "framework/mgeneratorthreadcontroller.h"
#include "framework/mpreferences.h"
#include "framework/mquestion.h"
#include "framework/widgets/mnumberfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
template <class T> T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}
} // namespace

MQueryOptions::MQueryOptions(QWidget* parent)
    : MMFCDialog(parent)
    , m_addAndContinueText(tr("Add && Continue"))
{
}

MQueryOptions::~MQueryOptions()
{
    clearExamples();
}

void MQueryOptions::setAddAndContinue(int shown, const CString& text)
{
    m_addAndContinueShown = shown;
    m_addAndContinueText = text;
}

void MQueryOptions::setCustomDirections(const CString& text, int used)
{
    m_customDirections = text;
    m_customDirectionsUsed = used;
}

MQuestion* MQueryOptions::example(int index) const
{
    return index >= 0 && index < 4 ? m_examples[index].get() : nullptr;
}

void MQueryOptions::exchangeData(const bool& fromControls)
{
    MMFCDialog::exchangeData(fromControls);
    if (!m_quantityEdit)
        return;
    bool ok = false;
    const int shown = m_quantityEdit->text().toInt(&ok, 10);
    if (fromControls) {
        m_quantity = ok ? shown : 0;
        return;
    }
    // A round trip through the members (presets, option rules) keeps what the teacher typed, also
    // an empty box or a text that is no number yet; no quantity is an empty box, never "0".
    if ((ok ? shown : 0) != m_quantity)
        m_quantityEdit->setText(m_quantity > 0 ? QString::number(m_quantity) : QString());
}

void MQueryOptions::initCommonControls()
{
    m_quantityEdit = child<QLineEdit>(this, "quantity");
    m_ok = child<QPushButton>(this, "ok");
    m_addContinue = child<QPushButton>(this, "addContinue");
    m_cancel = child<QPushButton>(this, "cancel");
    m_moreExamples = child<QLabel>(this, "moreExamples");
    m_directionsEdit = child<QLineEdit>(this, "directions");
    // A topic adds its groups after the form's directions and buttons; in the tab order they come
    // before them, as on the screen.
    QWidget* last = previousInFocusChain();
    for (QWidget* w : {static_cast<QWidget*>(m_directionsEdit), static_cast<QWidget*>(m_ok),
             static_cast<QWidget*>(m_addContinue), static_cast<QWidget*>(m_cancel)}) {
        if (!w || w == last)
            continue;
        setTabOrder(last, w);
        last = w;
    }
    if (m_quantityEdit) {
        const QSize size(m_quantityEdit->fontMetrics().horizontalAdvance(QStringLiteral("xxxxxx")),
            m_quantityEdit->sizeHint().height());
        m_quantityEdit->setMinimumSize(size);
        m_quantityEdit->setMaximumSize(size);
    }
    // Enter means OK; a preset button taking it would silently reset the teacher's choices.
    for (const char* name : {"easy", "medium", "hard", "addContinue", "cancel"}) {
        if (auto* button = child<QPushButton>(this, name))
            button->setAutoDefault(false);
    }
    if (m_ok) {
        m_ok->setDefault(true);
        connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    if (m_cancel)
        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (m_addContinue)
        connect(m_addContinue, &QPushButton::clicked, this, &MQueryOptions::addAndContinue);
    if (m_directionsEdit) {
        textlimit::limitLineEdit(m_directionsEdit);
        connect(m_directionsEdit, &QLineEdit::textChanged, this, &MQueryOptions::onDirectionsChanged);
    }
    if (m_quantityEdit) {
        m_quantityField = new MNumberField(m_quantityEdit, 1, MGeneratorThreadController::maxCount);
        connect(m_quantityEdit, &QLineEdit::textChanged, this, &MQueryOptions::onQuantityChanged);
    }
    if (m_moreExamples)
        connect(m_moreExamples, &QLabel::linkActivated, this, &MQueryOptions::updateExamples);
    if (auto* range = child<QLabel>(this, "rangeLabel")) {
        const QString own = range->text();
        range->setText(QStringLiteral("(\u00B1100)"));
        range->setMinimumSize(range->sizeHint());
        range->setText(own);
    }
    if (auto* easy = child<QPushButton>(this, "easy"))
        connect(easy, &QPushButton::clicked, this, &MQueryOptions::onEasyClicked);
    if (auto* medium = child<QPushButton>(this, "medium"))
        connect(medium, &QPushButton::clicked, this, &MQueryOptions::onMediumClicked);
    if (auto* hard = child<QPushButton>(this, "hard"))
        connect(hard, &QPushButton::clicked, this, &MQueryOptions::onHardClicked);

    m_preview = new MPreviewWidget(nullptr);
    for (int i = 0; i < 4; ++i)
        m_preview->addWidget(new MQuestionWidget(nullptr));
    m_preview->boxLayout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    if (auto* area = child<QScrollArea>(this, "preview")) {
        area->setWidgetResizable(true);
        area->setWidget(m_preview);
    } else {
        // Without a scroll area the preview still needs an owner.
        m_preview->setParent(this);
        m_preview->hide();
    }
    retranslateCommonControls();
    adjustSize();

    const QList<QSlider*> sliders = findChildren<QSlider*>();
    for (QSlider* slider : sliders) {
        slider->setPageStep(2);
        connect(slider, &QSlider::actionTriggered, this, &MQueryOptions::onSliderAction);
    }
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::clicked, this, &MQueryOptions::optionsChanged);
    for (QRadioButton* button : findChildren<QRadioButton*>())
        connect(button, &QRadioButton::clicked, this, &MQueryOptions::optionsChanged);
    for (QSlider* slider : sliders)
        connect(slider, &QSlider::sliderReleased, this, &MQueryOptions::optionsChanged);
    for (QComboBox* box : findChildren<QComboBox*>())
        connect(
            box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &MQueryOptions::optionsChanged);
    connectPlainTextEdits();
}

void MQueryOptions::connectPlainTextEdits()
{
    for (QPlainTextEdit* edit : findChildren<QPlainTextEdit*>())
        connect(
            edit, &QPlainTextEdit::textChanged, this, &MQueryOptions::optionsChanged, Qt::UniqueConnection);
}

void MQueryOptions::disconnectComboBoxes()
{
    const QList<QComboBox*> boxes = findChildren<QComboBox*>();
    int failed = 0;
    for (QComboBox* box : boxes)
        if (!disconnect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &MQueryOptions::optionsChanged))
            ++failed;
    if (failed)
        qWarning("Failed to disconnect signal for %i out of %i combo boxes", failed, int(boxes.size()));
}

void MQueryOptions::disconnectPlainTextEdits()
{
    const QList<QPlainTextEdit*> edits = findChildren<QPlainTextEdit*>();
    int failed = 0;
    for (QPlainTextEdit* edit : edits)
        if (!disconnect(edit, &QPlainTextEdit::textChanged, this, &MQueryOptions::optionsChanged))
            ++failed;
    if (failed)
        qWarning("Failed to disconnect signal for %i out of %i plain text edits", failed, int(edits.size()));
}

void MQueryOptions::retranslateCommonControls()
{
    if (m_ok)
        m_ok->setText(tr("OK"));
    if (m_addContinue)
        m_addContinue->setText(tr("Add && Continue"));
    if (m_cancel)
        m_cancel->setText(tr("Cancel"));
    if (m_moreExamples)
        m_moreExamples->setText(
            QStringLiteral("<a href=\"More\">") + tr("More samples") + QStringLiteral("</a>"));
    if (auto* easy = child<QPushButton>(this, "easy"))
        easy->setText(tr("Easy", "Difficulty"));
    if (auto* medium = child<QPushButton>(this, "medium"))
        medium->setText(tr("Medium", "Difficulty"));
    if (auto* hard = child<QPushButton>(this, "hard"))
        hard->setText(tr("Hard", "Difficulty"));
    if (auto* label = child<QLabel>(this, "numQuestionsLabel"))
        label->setText(tr("Number of questions:"));
    if (auto* group = child<QGroupBox>(this, "presetsGroup"))
        group->setTitle(tr("Preset choices"));
    if (auto* group = child<QGroupBox>(this, "typeGroup"))
        group->setTitle(tr("Question type"));
    if (auto* button = child<QRadioButton>(this, "freeResponse"))
        button->setText(tr("Free response"));
    if (auto* button = child<QRadioButton>(this, "multipleChoice"))
        button->setText(tr("Multiple choice"));
}

void MQueryOptions::showEvent(QShowEvent* event)
{
    MMFCDialog::showEvent(event);
    syncData(false);
    onQuantityChanged();
    if (m_addContinue) {
        if (m_addAndContinueShown)
            m_addContinue->setText(
                QString::fromUtf8(m_addAndContinueText.constData(), m_addAndContinueText.length()));
        m_addContinue->setVisible(m_addAndContinueShown != 0);
    }
    if (m_quantityEdit) {
        if (m_quantity > 0)
            m_quantityEdit->selectAll();
        else
            m_quantityEdit->setText(QString());
        m_quantityEdit->setFocus(Qt::OtherFocusReason);
    }
    // From the event loop, not from inside show(): the examples pump events while they are made,
    // and a dialog ended before exec() has entered its loop would never return from it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible())
                refreshOnShow();
        },
        Qt::QueuedConnection);
}

void MQueryOptions::refreshOnShow()
{
    optionsChanged();
}

void MQueryOptions::optionsChanged()
{
    syncData(true);
    updateExamples();
}

void MQueryOptions::setEasyOptions() { }
void MQueryOptions::setMediumOptions() { }
void MQueryOptions::setHardOptions() { }

void MQueryOptions::onEasyClicked()
{
    syncData(true);
    setEasyOptions();
    syncData(false);
    optionsChanged();
}

void MQueryOptions::onMediumClicked()
{
    syncData(true);
    setMediumOptions();
    syncData(false);
    optionsChanged();
}

void MQueryOptions::onHardClicked()
{
    syncData(true);
    setHardOptions();
    syncData(false);
    optionsChanged();
}

void MQueryOptions::onQuantityChanged()
{
    const bool enable = !m_quantityField || m_quantityField->acceptable();
    if (m_ok)
        m_ok->setEnabled(enable);
    if (m_addContinue)
        m_addContinue->setEnabled(enable);
}

const CString& MQueryOptions::standardDirections() const
{
    static const CString none;
    if (m_examplesDirections)
        return *m_examplesDirections;
    return m_generator ? m_generator->standardDirections() : none;
}

void MQueryOptions::onDirectionsChanged(QString str)
{
    if (!m_generator || !m_directionsEdit)
        return;
    const CString text(str.toUtf8());
    if (text.differs(standardDirections())) {
        m_customDirectionsUsed = 1;
        m_customDirections = text;
        m_directionsEdit->setStyleSheet(
            QStringLiteral("QLineEdit{background:") + QColor(255, 250, 224).name() + QStringLiteral(";}"));
    } else {
        m_customDirectionsUsed = 0;
        m_directionsEdit->setStyleSheet(QString());
        m_customDirections.empty();
    }
}

void MQueryOptions::onSliderAction(int action)
{
    if (action >= QAbstractSlider::SliderSingleStepAdd && action <= QAbstractSlider::SliderToMaximum)
        QTimer::singleShot(0, this, &MQueryOptions::optionsChanged);
}

void MQueryOptions::addAndContinue()
{
    syncData(true);
    done(AddAndContinueResult);
}

void MQueryOptions::clearExamples()
{
    for (int i = 0; i < 4; ++i) {
        if (m_preview)
            m_preview->setQuestion(i, nullptr);
        m_examples[i].reset();
    }
}

void MQueryOptions::updateExamples()
{
    if (m_generator) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        clearExamples();
        if (m_preview)
            m_preview->update();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ++m_exampleRefreshes;
        // The examples come from a copy that takes the dialog's members, so the set keeps its own
        // settings until the owner accepts.
        std::unique_ptr<MGenerator> copy;
        try {
            copy.reset(m_generator->cloneWithoutQuestions());
        } catch (...) {
            copy.reset();
        }
        if (copy) {
            copy->borrowOptionsDialog(this);
            copy->dialogToSettings();
            m_examplesDirections.reset();
            const QByteArray letters = MPreferences::instance().letters();
            for (int i = 0; i < m_exampleCount; ++i) {
                m_examples[i].reset(copy->generateOne());
                if (!m_examples[i])
                    continue;
                // A topic words its directions as it makes a question; a new set still holds the
                // words it was constructed with.
                m_examplesDirections = std::make_unique<CString>(copy->standardDirections());
                m_examples[i]->setNumber(i + 1);
                // Lettered as the set's own questions of that number will be.
                m_examples[i]->setChoiceLetters(letters.constData() + (i % 2 == 0 ? 0 : 5));
                m_examples[i]->setAnswersRevealed(true);
                if (m_preview)
                    m_preview->setQuestion(i, m_examples[i].get());
                if (m_preview)
                    m_preview->update();
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            copy->borrowOptionsDialog(nullptr);
        }
        QApplication::restoreOverrideCursor();
    }
    if (!m_fitted) {
        fitToPreview();
        m_fitted = true;
    }
    if (m_directionsEdit && (m_customDirectionsUsed || m_generator)) {
        const CString& text = m_customDirectionsUsed ? m_customDirections : standardDirections();
        m_directionsEdit->setText(QString::fromUtf8(text.constData(), text.length()));
        m_directionsEdit->setSelection(0, 0);
    }
}

void MQueryOptions::fitToPreview()
{
    auto* area = child<QScrollArea>(this, "preview");
    if (!area || !m_preview)
        return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const int fl = client.left() - frame.left();
    const int ft = client.top() - frame.top();
    const int fr = frame.right() - client.right();
    const int fb = frame.bottom() - client.bottom();
    QScreen* screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableVirtualGeometry();
    const QSize cur = size();
    const int maxW = (9 * avail.width()) / 10 - fl - fr;
    const int maxH = qMin((9 * avail.height()) / 10 - ft - fb, (13 * cur.height()) / 10);
    const int roomW = qMax(maxW - cur.width(), 0);
    const int roomH = qMax(maxH - cur.height(), 0);
    const QSize hint = sizeHint();
    const int hintW = qMax(hint.width() - cur.width(), 0);
    const int hintH = qMax(hint.height() - cur.height(), 0);
    const QSize v = area->viewport()->size();
    QSize s[5];
    for (int n = 1; n <= 4; ++n)
        s[n] = m_preview->sizeForCount(n);
    int n = 4;
    if (s[1].height() >= v.height())
        n = 1;
    else
        for (int k = 2; k <= 4; ++k)
            if (s[k].height() >= v.height()) {
                n = s[k].height() - v.height() <= roomH ? k : k - 1;
                break;
            }
    int growW = qMax(s[n].width() - v.width(), 0);
    int growH = qMax(s[n].height() - v.height(), 0);
    int dW = hintW + growW;
    int dH = qMax(hintH, growH);
    const int extra = s[4].width() - v.width() - growW;
    if (extra > 0 && extra <= 25 && dW + extra <= roomW) {
        growW = s[4].width() - v.width();
        dW = hintW + growW;
    }
    QScrollBar* bar = area->horizontalScrollBar();
    if (dW < roomW && bar && bar->isVisible() && s[4].width() <= v.width() + growW) {
        growH = qMax(growH - bar->height(), 0);
        dH = qMax(hintH, growH);
    }
    if (dW <= 0 && dH <= 0)
        return;
    const int newW = qMax(cur.width(), qMin(cur.width() + dW, maxW));
    const int newH = qMax(cur.height(), qMin(cur.height() + dH, maxH));
    if (newW <= cur.width() && newH <= cur.height())
        return;
    QRect target(0, 0, newW, newH);
    const QWidget* parent = parentWidget();
    const QRect around = parent ? parent->geometry() : avail;
    target.moveLeft(around.x() + (around.width() - newW) / 2);
    target.moveTop(around.y() + (around.height() - newH) / 2);
    if (target.top() < ft)
        target.moveTop(ft);
    if (target.left() < fl)
        target.moveLeft(fl);
    if (target.bottom() + fb > avail.bottom())
        target.moveBottom(avail.bottom() - fb);
    if (target.right() + fr > avail.right())
        target.moveRight(avail.right() - fr);
    setGeometry(target);
}

MStandardQueryOptions::MStandardQueryOptions(QWidget* parent)
    : MQueryOptions(parent)
{
}

void MStandardQueryOptions::exchangeData(const bool& fromControls)
{
    MQueryOptions::exchangeData(fromControls);
    if (!m_freeResponse)
        m_freeResponse = child<QRadioButton>(this, "freeResponse");
    exchangeRadioGroupIndex(fromControls, m_freeResponse, multipleChoice);
}
