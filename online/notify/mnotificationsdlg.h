#pragma once
// Shows one notification of the maker's feed: its picture, which opens the notification's web
// page when clicked, and a Close button.
#include "framework/dialogs/mfixedsizedialog.h"

#include <QUrl>

#include <functional>
#include <memory>

class QPixmap;

class MNotificationsDlg : public MFixedSizeDialog
{
    Q_OBJECT
public:
    // The picture keeps the device pixel ratio it was given.  Only an http or https click address
    // is ever opened.
    MNotificationsDlg(const QPixmap& picture, const QUrl& clickUrl, QWidget* parent = nullptr);
    ~MNotificationsDlg() override;

public slots:
    void imageLabel_clicked();

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
    QUrl m_clickUrl;
};

// Opens a notification's web page; only http and https addresses reach the opener.
void openNotificationLink(const QUrl& url);
// Replaces what opens the page (the desktop's browser); an empty function restores it.  Lets tests
// see the address without starting a browser.
using MNotificationLinkOpener = std::function<bool(const QUrl&)>;
void setNotificationLinkOpener(MNotificationLinkOpener opener);
