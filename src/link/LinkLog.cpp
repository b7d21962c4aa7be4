/*
 * Defines the link logging category, showing only warnings and above by default.
 */
#include "link/LinkLog.h"

Q_LOGGING_CATEGORY(lcLink, "orbelconf.link", QtWarningMsg)
