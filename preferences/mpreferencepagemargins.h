#pragma once
// "Default Page Settings": paper size, orientation and margins of a new assignment.  Margins are kept
// in twips and shown in inches or centimetres, a view choice kept in "Defaults/MarginUnits".
#include "preferences/mpreferencepage.h"

class QComboBox;
class QDoubleSpinBox;

class MPreferencePageMargins : public MPreferencePage
{
    Q_OBJECT
public:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr double kTwipsPerCentimetre = 566.9291338582677;

    MPreferencePageMargins(MPreferences* prefs, QWidget* parent);
    // Stores the chosen unit, accepted or not.
    ~MPreferencePageMargins() override;

    // Margins that leave less than pagelimits::minPrintableTwips across or down the paper are refused
    // with a message, so no new assignment starts without room to print.
    static QString noRoomTitle();
    static QString noRoomText();

public slots:
    void restoreDefaults() override;
    bool okToAccept() override;

private slots:
    void on_leftMargin_valueChanged(double leftMargin);
    void on_topMargin_valueChanged(double topMargin);
    void on_rightMargin_valueChanged(double rightMargin);
    void on_bottomMargin_valueChanged(double bottomMargin);
    void on_unitsCombo_currentIndexChanged(const QString& text);
    void on_paperSize_currentIndexChanged(int index);
    void on_pageOrientation_currentIndexChanged(int index);

private:
    void updateControls();
    double factor() const;
    int toTwips(double value) const;

    QComboBox* m_paperSize = nullptr;
    QComboBox* m_pageOrientation = nullptr;
    QComboBox* m_unitsCombo = nullptr;
    QDoubleSpinBox* m_leftMargin = nullptr;
    QDoubleSpinBox* m_topMargin = nullptr;
    QDoubleSpinBox* m_rightMargin = nullptr;
    QDoubleSpinBox* m_bottomMargin = nullptr;
};
