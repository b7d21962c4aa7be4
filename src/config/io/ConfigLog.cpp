/*
 * Defines the lcConfig logging category, with debug and info messages off by default.
 */
#include "config/io/ConfigLog.h"

Q_LOGGING_CATEGORY(lcConfig, "orbelconf.config", QtWarningMsg)
