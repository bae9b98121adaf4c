#pragma once
// The two orders of the topic catalogue: the alphabetical index (entries with sub-entries, a
// cross-reference in which several titles lead to one class) and the chapter table (every topic
// once, in teaching order).  Rows name question-set classes by their registered class names, so a
// topic appears in the catalogue as soon as its library registers its class: a topic that is not
// built yet shows as an italic row that only explains itself.
#include "foundation/text/cstring.h"

#include <QList>
#include <QString>

class MTopicSubEntry
{
public:
    MTopicSubEntry(const QString& title, const CString& className)
        : m_title(title)
        , m_className(className)
    {
    }
    const QString& title() const { return m_title; }
    const CString& className() const { return m_className; }

private:
    QString m_title;
    CString m_className;
};

class MTopicEntry
{
public:
    // An empty class name makes a heading.
    MTopicEntry(const QString& title, const CString& className);
    ~MTopicEntry();
    MTopicEntry(const MTopicEntry&) = delete;
    MTopicEntry& operator=(const MTopicEntry&) = delete;

    const QString& title() const { return m_title; }
    const CString& className() const { return m_className; }
    const QList<MTopicSubEntry*>& subEntries() const { return m_subEntries; }
    void addSubEntry(const QString& title, const CString& className);
    // Stable, by topicTitleLess.
    void sortSubEntries();

private:
    QString m_title;
    CString m_className;
    QList<MTopicSubEntry*> m_subEntries;
};

// Locale-aware order of titles.
bool topicTitleLess(const QString& a, const QString& b);

// The alphabetical index in catalogue order (titles translated in the context "MainWindow"),
// appended to entries; the caller owns them.
void buildTopicIndex(QList<MTopicEntry*>& entries);

struct MChapterTopic
{
    const char* title;
    const char* className;
};

struct MChapter
{
    const char* title;
    QList<MChapterTopic> topics;
};

// The chapter table (untranslated source titles).
const QList<MChapter>& chapterTable();
