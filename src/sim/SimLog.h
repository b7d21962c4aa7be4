#pragma once

#include <QLoggingCategory>

// Trace points of the simulator; off unless QT_LOGGING_RULES enables them.
Q_DECLARE_LOGGING_CATEGORY(lcSim)
