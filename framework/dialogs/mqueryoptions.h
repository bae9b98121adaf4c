#pragma once
// The base of every topic's options dialog: the quantity, the directions line with its custom
// highlight, the presets, OK / Add && Continue / Cancel, four live examples and the automatic
// wiring of every control to their refresh.  A topic dialog adds its form, members, exchangeData
// and presets, and calls initCommonControls() last in its constructor.
//
// Examples are generated from a working copy of the owning set that takes the dialog's members
// (dialogToSettings on the copy), so the set itself changes only when the owner accepts.
#include "framework/dialogs/mmfcdialog.h"

#include <memory>

class MGenerator;
class MNumberField;
class MPreviewWidget;
class MQuestion;
class QLabel;
class QLineEdit;
class QPushButton;

class MQueryOptions : public MMFCDialog
{
    Q_OBJECT
public:
    enum Result { AddAndContinueResult = 909 };

    explicit MQueryOptions(QWidget* parent = nullptr);
    ~MQueryOptions() override;

    void setGenerator(MGenerator* generator) { m_generator = generator; }
    MGenerator* generator() const { return m_generator; }
    void setExampleCount(unsigned n) { m_exampleCount = int(qMin(n, 4u)); }
    int exampleCount() const { return m_exampleCount; }
    void setAddAndContinue(int shown, const CString& text);
    int quantity() const { return m_quantity; }
    void setQuantity(int n) { m_quantity = n; }
    const CString& customDirections() const { return m_customDirections; }
    int customDirectionsUsed() const { return m_customDirectionsUsed; }
    void setCustomDirections(const CString& text, int used);
    // The directions the set's questions get with the dialog's settings: those of the examples once
    // made, else the set's own.
    const CString& standardDirections() const;
    MQuestion* example(int index) const;
    MPreviewWidget* preview() const { return m_preview; }
    QLineEdit* quantityEdit() const { return m_quantityEdit; }
    MNumberField* quantityField() const { return m_quantityField; }
    QLineEdit* directionsEdit() const { return m_directionsEdit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* addContinueButton() const { return m_addContinue; }
    // How many times the examples were made (tests).
    int exampleRefreshes() const { return m_exampleRefreshes; }

    virtual void fitToPreview();
    virtual void refreshOnShow();
    virtual void setEasyOptions();
    virtual void setMediumOptions();
    virtual void setHardOptions();

    void exchangeData(const bool& fromControls) override;

public slots:
    void updateExamples();
    void addAndContinue();
    void onQuantityChanged();
    void onDirectionsChanged(QString str);
    virtual void optionsChanged();
    void onSliderAction(int action);
    virtual void onEasyClicked();
    virtual void onMediumClicked();
    virtual void onHardClicked();

protected:
    void initCommonControls();
    void showEvent(QShowEvent* event) override;
    void disconnectComboBoxes();
    void disconnectPlainTextEdits();
    void connectPlainTextEdits();

    int m_quantity = 0;

private:
    void retranslateCommonControls();
    void clearExamples();

    std::unique_ptr<MQuestion> m_examples[4];
    int m_exampleCount = 4;
    int m_addAndContinueShown = 0;
    CString m_addAndContinueText;
    MGenerator* m_generator = nullptr;
    CString m_customDirections;
    std::unique_ptr<CString> m_examplesDirections;
    int m_customDirectionsUsed = 0;
    QLineEdit* m_quantityEdit = nullptr;
    MNumberField* m_quantityField = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_addContinue = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_moreExamples = nullptr;
    QLineEdit* m_directionsEdit = nullptr;
    MPreviewWidget* m_preview = nullptr;
    bool m_fitted = false;
    int m_exampleRefreshes = 0;
};

// The statistics topics' base: the answer format as the radio run that begins with freeResponse.
class QRadioButton;
class MStandardQueryOptions : public MQueryOptions
{
    Q_OBJECT
public:
    explicit MStandardQueryOptions(QWidget* parent = nullptr);
    void exchangeData(const bool& fromControls) override;
    int multipleChoice = 0;

private:
    QRadioButton* m_freeResponse = nullptr;
};
