#pragma once
// The two "Insert Graph" dialogs of the custom-question editor: one for the question's teacher
// graph (its mode, the plane, the question and answer lines, two live previews) and one for the
// graph of the answer or of a choice (above or below, the plane, one list of lines, one preview).
// Both edit a copy, handed back by graph() when the teacher accepts.  The units choice is shared
// through the setting "Defaults/MarginUnits".
#include "custom/musergraphs.h"

#include <QDialog>

class MPrintableWidget;
class MUserGraphElementListWidget;
class QBoxLayout;
class QLabel;
class QRadioButton;

namespace graphform {

// The graph-option controls of the three graph forms, bound to settings.  The utility's windows
// reach further than the dialogs' and its sizes further still.
struct Options
{
    QWidget* box = nullptr;
    MGraphSettings::Controls controls;
};
Options build(QWidget* parent, bool utility);
int storedUnits();
void storeUnits(int index);

} // namespace graphform

class MAddGraphToQuestionDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MAddGraphToQuestionDlg(QWidget* parent = nullptr);
    ~MAddGraphToQuestionDlg() override;

    void setGraph(const MUserQuestionGraph& graph);
    MUserQuestionGraph graph();

    MUserGraphElementListWidget* questionElements() const { return m_questionElements; }
    MUserGraphElementListWidget* answerElements() const { return m_answerElements; }
    MPrintableWidget* questionPreview() const { return m_questionPreview; }
    MPrintableWidget* answerPreview() const { return m_answerPreview; }
    const MGraphSettings& settings() const { return m_graph.settings; }
    int answerRedraws() const { return m_answerRedraws; }
    int questionRedraws() const { return m_questionRedraws; }

public slots:
    void redrawQuestionPreview();
    void redrawAnswerPreview();
    void redrawBothPreviews();
    void updateControls();
    void on_workShape_toggled(bool on);
    void on_partOfQuestion_toggled(bool on);
    void on_freeResponseOnly_toggled(bool on);
    void on_always_toggled(bool on);
    void on_above_toggled(bool on);
    void on_below_toggled(bool on);
    void on_buttonBox_helpRequested();

private:
    MUserQuestionGraph m_graph;
    graphform::Options m_options;
    QRadioButton* m_workShape = nullptr;
    QRadioButton* m_freeResponseOnly = nullptr;
    QRadioButton* m_always = nullptr;
    QRadioButton* m_partOfQuestion = nullptr;
    QRadioButton* m_above = nullptr;
    QRadioButton* m_below = nullptr;
    QLabel* m_answerLabel = nullptr;
    MUserGraphElementListWidget* m_questionElements = nullptr;
    MUserGraphElementListWidget* m_answerElements = nullptr;
    MPrintableWidget* m_questionPreview = nullptr;
    MPrintableWidget* m_answerPreview = nullptr;
    int m_questionRedraws = 0;
    int m_answerRedraws = 0;
};

class MAddGraphToChoiceDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MAddGraphToChoiceDlg(QWidget* parent = nullptr);
    ~MAddGraphToChoiceDlg() override;

    void setGraph(const MUserChoiceGraph& graph);
    MUserChoiceGraph graph();

    MUserGraphElementListWidget* graphElements() const { return m_elements; }
    MPrintableWidget* preview() const { return m_preview; }
    const MGraphSettings& settings() const { return m_graph.settings; }

public slots:
    void redrawPreview();
    void updateControls();
    void on_above_clicked(bool checked);
    void on_below_clicked(bool checked);
    void on_buttonBox_helpRequested();

private:
    MUserChoiceGraph m_graph;
    graphform::Options m_options;
    QRadioButton* m_above = nullptr;
    QRadioButton* m_below = nullptr;
    MUserGraphElementListWidget* m_elements = nullptr;
    MPrintableWidget* m_preview = nullptr;
};
