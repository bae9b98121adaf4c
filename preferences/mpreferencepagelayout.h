#pragma once
// Two small pages of radio buttons that show pictures: "Question Layout" (spacious or tight) and
// "Notation" (greatest integer, permutations and combinations, vectors).
#include "preferences/mpreferencepage.h"

class QRadioButton;

class MPreferencePageLayout : public MPreferencePage
{
    Q_OBJECT
public:
    MPreferencePageLayout(MPreferences* prefs, QWidget* parent);

public slots:
    void restoreDefaults() override;

private slots:
    void on_spacious_clicked();
    void on_tight_clicked();

private:
    QRadioButton* m_spacious = nullptr;
    QRadioButton* m_tight = nullptr;
};

class MPreferencePageFunctions : public MPreferencePage
{
    Q_OBJECT
public:
    MPreferencePageFunctions(MPreferences* prefs, QWidget* parent);

    // The picture a button shows: the plain name, its " 2x" form at a device pixel ratio of 2, or
    // the dark-mode forms.
    static QString pictureName(const QString& plain, qreal devicePixelRatio, bool darkMode);

public slots:
    void restoreDefaults() override;

private slots:
    void on_floor_clicked();
    void on_bracket_clicked();
    void on_hollow_clicked();
    void on_combSubscript_clicked();
    void on_combFunction_clicked();
    void on_vectBold_clicked();
    void on_vectArrow_clicked();

private:
    void updateControls();

    QRadioButton* m_floor = nullptr;
    QRadioButton* m_bracket = nullptr;
    QRadioButton* m_hollow = nullptr;
    QRadioButton* m_combSubscript = nullptr;
    QRadioButton* m_combFunction = nullptr;
    QRadioButton* m_vectBold = nullptr;
    QRadioButton* m_vectArrow = nullptr;
};
