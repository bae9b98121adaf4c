/*
 * Paints what the selected combo row stands for onto a paged device. A click hands printChoiceOn()
 * as a callback to the stored runner, which supplies the device; the default runner gets it from
 * the system print dialog. One painter is opened per run, and either the widget or
 * docops::printTestSelection() draws with it.
 */
#include "document/dialogs/mprintablewidgetgroup.h"

#include "document/developer/mprinttestharness.h"
#include "framework/widgets/mprintablewidget.h"
#include "notation/mmathlist.h"
#include "values/mnumber.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool runPrintDialog(MPrintableWidgetGroup* group, const std::function<bool(QPagedPaintDevice*)>& print)
{
    // The printer lives only in this call, so print has to finish with the device before it
    // returns and must not keep the pointer.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, group);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return print(&printer);
}

} // namespace

MPrintableWidgetGroup::MPrintableWidgetGroup(QWidget* parent)
    : QWidget(parent)
    , m_printerRunner(runPrintDialog)
{
    setWindowTitle(tr("Print test"));
    auto* layout = new QVBoxLayout(this);
    m_widget = new MPrintableWidget(this);
    m_widget->setObjectName(QStringLiteral("printableWidget"));
    m_widget->enableUserDrag();
    m_widget->enableUserZoom();
    m_widget->enableUserBoundingBox();
    m_widget->setDrawBoundingBox(true);
    m_widget->setNumber(MNumber(3, 4, false, false));
    layout->addWidget(m_widget, 1);

    auto* row = new QHBoxLayout;
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("comboBox"));
    m_combo->addItem(tr("The object shown above"));
    // Row positions double as the codes passed to docops::printTestSelection(): 1 to 24 are the
    // test pages and 25 to 27 the three rows added below. A row inserted in between would shift
    // them.
    for (int page = 1; page <= 24; ++page)
        m_combo->addItem(tr("Test page %1").arg(page));
    m_combo->addItem(tr("Nothing"));
    m_combo->addItem(tr("All test pages"));
    m_combo->addItem(tr("Font style strategies"));
    row->addWidget(m_combo, 1);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("toolButton"));
    m_button->setText(tr("Print"));
    row->addWidget(m_button);
    layout->addLayout(row);
    // Connects on_toolButton_clicked() through the object name toolButton, so it must run after
    // the button is named.
    QMetaObject::connectSlotsByName(this);
}

bool MPrintableWidgetGroup::printChoiceOn(QPagedPaintDevice* device)
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    const int index = m_combo->currentIndex();
    if (index == 0) {
        m_widget->paintContent(&painter, true, nullptr);
    } else {
        docops::printTestSelection(&painter, device, index);
    }
    painter.end();
    return true;
}

void MPrintableWidgetGroup::on_toolButton_clicked()
{
    m_printerRunner(this, [this](QPagedPaintDevice* device) { return printChoiceOn(device); });
}
