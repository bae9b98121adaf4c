/*
 * Builds a starting heading by copying the preferences record field by field. Its numeric switches
 * become booleans, non-zero turning a line on, and the version number starts at 1 whatever the
 * record holds.
 */
#include "document/mdocumentdefaults.h"

MHeading defaultHeading(const MPreferences& prefs)
{
    MHeading heading;
    heading.subtitle = prefs.Subtitle;
    heading.title = prefs.Title;
    heading.nameLabel = prefs.NameLineLabel;
    heading.dateLabel = prefs.DateLineLabel;
    heading.periodLabel = prefs.PeriodLineLabel;
    heading.additionalLabel = prefs.AdditionalLineLabel;
    heading.version = 1;
    heading.includeName = prefs.NameLine != 0;
    heading.includeDate = prefs.DateLine != 0;
    heading.includePeriod = prefs.PeriodLine != 0;
    heading.includeAdditional = prefs.AdditionalLine != 0;
    heading.includeVersion = prefs.Version != 0;
    return heading;
}
