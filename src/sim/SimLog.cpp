/*
 * Defines lcSim; by default only warnings and worse are printed.
 */
#include "sim/SimLog.h"

Q_LOGGING_CATEGORY(lcSim, "orbelconf.sim", QtWarningMsg)
