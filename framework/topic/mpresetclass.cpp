/*
 * Builds a preset's class record; the description is kept as a bare pointer, so its text must
 * outlive the record.
 */
#include "mpresetclass.h"

MPresetRecordBase::MPresetRecordBase(
    const char* className, const char* topicClassName, const char* description, topickit::AssignList fixed)
    : CRuntimeClass(className, topicClassName, nullptr, 1)
    , m_description(description)
    , m_fixed(std::move(fixed))
{
}
