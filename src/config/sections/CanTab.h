#pragma once

#include "config/rules/Rule.h"

#include "config/sections/CanTable.h"

#include <QString>

namespace orbel {
class Prompts;
}

// The CAN tab's rules on the model: filter modes, byte selection, identifier
// boxes and row values from the scan snapshot.
namespace orbel::config {

class SettingsModel;

CanFilterMode CurrentCanFilterMode(const SettingsModel& model);

// Lays out the tab for the selected filter mode and gives every row its ID mask.
void ApplyCanFilterMode(SettingsModel& model);

void CanByteLabelClicked(SettingsModel& model, int row, int byte);
// Recomputes a user-defined row's value from the snapshot frame with its identifier.
void UpdateCanRowValue(SettingsModel& model, int row);
// Leaving an identifier box; an invalid text is reported and keeps the row's identifier.
void CanIdBoxLeft(SettingsModel& model, int row, Prompts& prompts);
// The identifiers of the snapshot as choices of every row (user-defined mode).
void FillCanIdLists(SettingsModel& model);
// FMS rows show the values of matching snapshot frames.
void DecodeFmsSnapshot(SettingsModel& model);

// The row's byte labels written from a byte mask, coloured as the first run.
void ShowCanByteMask(SettingsModel& model, int row, std::uint8_t mask);
std::uint8_t CanByteMaskFromLabels(const SettingsModel& model, int row);

// Back to the tab's start: mode off, labels "0", values "0", empty rows.
void ResetCanTab(SettingsModel& model);

// The CAN page's rules as declared on its controls.
Rule CanFilterModeRule();
Rule CanRowValueRule(int row);
Rule CanIdLeftRule(int row);
Rule CanByteLabelClickRule(int row, int byte);

QString CanIdBoxName(int row);
QString CanByteLabelName(int row, int byte);
QString CanValueEditName(int row);

inline const QString kHighlightColor = QStringLiteral("silver");

} // namespace orbel::config
