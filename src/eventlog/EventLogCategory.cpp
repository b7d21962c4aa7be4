/*
 * Defines the event log logging category, with warnings and above shown by default.
 */
#include "eventlog/EventLogCategory.h"

Q_LOGGING_CATEGORY(lcEventlog, "orbelconf.eventlog", QtWarningMsg)
