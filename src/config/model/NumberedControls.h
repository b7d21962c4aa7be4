/*
 * Declares the numbered control families that rule code addresses. Each family pairs a name
 * pattern with the first and last number the form holds, and its %1 (and %2, for the CAN byte
 * labels) is replaced by the number. Calling a family with a number, as ModelViews.cpp does with
 * kAnalogInCheckBox(n), gives that control's name. The family types differ in the kind of control
 * value they address. ControlFamily is used for labels, panels and buttons, TextFamily for edits,
 * CheckFamily for check boxes, ListFamily for combo boxes and NumberFamily for the spin edit. The
 * number is not always at the end: some patterns place it inside the name or before a suffix.
 */
#pragma once

#include "config/model/ControlKey.h"

namespace orbel::config {

// The numbered controls rule code addresses, with the numbers the pages hold.
inline const ControlFamily kActiveStateDigInLabel{"ActiveStateDigInLabel%1", 1, 7};
// One label per digital output, 1..4; the model views switch only number 4.
inline const TextFamily kActiveStateDigOutLabel{"ActiveStateDigOutLabel%1", 1, 4};
inline const TextFamily kAdressSensorDecEdit{"AdressSensorDecEdit%1", 1, 5};
inline const TextFamily kAdressSensorHexEdit{"AdressSensorHexEdit%1", 1, 5};
// Analog inputs run 1..5; the model views enable or disable only 3..5.
inline const CheckFamily kAnalogInCheckBox{"AnalogInCheckBox%1", 1, 5};
inline const TextFamily kAveragingIntervalEdit{"AveragingIntervalEdit%1", 1, 5};
// The CAN rows are numbered from 0, so 0..9 gives ten rows. The combo box, the FMS, LSB, MSB and
// value labels, and the value edit below all share that range.
inline const TextFamily kCANComboBox{"CANComboBox%1", 0, 9};
inline const ControlFamily kCANFMSLabel{"CANFMSLabel%1", 0, 9};
inline const TextFamily kCANValueEdit{"CANValueEdit%1", 0, 9};
// Six period combo boxes, 0..5, matching the six navigation message identifiers of kCanEdit.
inline const ListFamily kCanPeriodComboBox{"CanPeriodComboBox%1", 0, 5};
inline const CheckFamily kConnectedSensorCheckBox{"ConnectedSensorCheckBox%1", 1, 5};
inline const CheckFamily kControlRestoreStateDigInCheckBox{"ControlRestoreStateDigInCheckBox%1", 1, 7};
inline const ControlFamily kDigPanel{"DigPanel%1", 1, 4};
inline const CheckFamily kDigitalInCheckBox{"DigitalInCheckBox%1", 1, 7};
inline const ControlFamily kGeoZonePanel{"GeoZonePanel%1", 1, 5};
inline const ControlFamily kIDSensorButton{"IDSensorButton%1", 1, 7};
// Only three ID sensor edits, although the ID sensor buttons of the same pattern run to 7.
inline const TextFamily kIDSensorEdit{"IDSensorEdit%1", 1, 3};
// Four combo boxes of this pattern; kInputAssignComboBox below is a separate family of the same
// range.
inline const ListFamily kInAssignComboBox{"InAssignComboBox%1", 1, 4};
inline const ControlFamily kLSBLabel{"LSBLabel%1", 0, 9};
inline const TextFamily kLimitValueSignalChangesEdit{"LimitValueSignalChangesEdit%1", 1, 5};
inline const TextFamily kLowerLimitSignalEdit{"LowerLimitSignalEdit%1", 1, 5};
inline const ControlFamily kMSBLabel{"MSBLabel%1", 0, 9};
inline const ControlFamily kValueLabel{"ValueLabel%1", 0, 9};
// The navigation messages' identifiers (their periods are kCanPeriodComboBox).
inline const TextFamily kCanEdit{"CanEdit%1", 0, 5};
inline const TextFamily kMaskDL{"MaskDL%1", 1, 5};
inline const TextFamily kMaskSH{"MaskSH%1", 1, 5};
inline const TextFamily kNameGeoEdit{"NameGeoEdit%1", 1, 5};
inline const TextFamily kDopuskGeoEdit{"DopuskGeoEdit%1", 1, 5};
// The "_t" suffix follows the number, so "MaskSH2" and "MaskSH2_t" are two distinct controls of
// the same number.
inline const TextFamily kMaskSHText{"MaskSH%1_t", 1, 5};
inline const TextFamily kMaskDLText{"MaskDL%1_t", 1, 5};
inline const CheckFamily kNumberGeoZoneCheckBox{"NumberGeoZoneCheckBox%1", 1, 5};
// Thirteen optional data check boxes, 1..13.
inline const CheckFamily kOptionalDataCheckBox{"OptionalDataCheckBox%1", 1, 13};
inline const TextFamily kRadEdit{"RadEdit%1", 1, 5};
inline const ControlFamily kSecondLongitudeLabel{"SecondLongitudeLabel%1", 1, 5};
inline const ControlFamily kSecondPointLabel{"SecondPointLabel%1", 1, 5};
inline const CheckFamily kSendDataGeoZoneCheckBox{"SendDataGeoZoneCheckBox%1", 1, 4};
inline const ControlFamily kSensorPanel{"SensorPanel%1", 1, 3};
inline const TextFamily kTimeActiveSignalDigInEdit{"TimeActiveSignalDigInEdit%1", 1, 7};
inline const TextFamily kTypeGeoZoneLabel{"TypeGeoZoneLabel%1", 1, 5};
inline const TextFamily kTypeInLabel{"TypeInLabel%1", 1, 4};
inline const TextFamily kUpperLimitSignalEdit{"UpperLimitSignalEdit%1", 1, 5};
// Universal inputs 1..4 of a 2612, which keep the analog records of inputs 1..4.
inline const TextFamily kULowerLimitSignalEdit{"uLowerLimitSignalEdit%1", 1, 4};
inline const TextFamily kUUpperLimitSignalEdit{"uUpperLimitSignalEdit%1", 1, 4};
inline const TextFamily kULimitValueSignalChangesEdit{"uLimitValueSignalChangesEdit%1", 1, 4};
inline const TextFamily kUAveragingIntervalEdit{"uAveragingIntervalEdit%1", 1, 4};
inline const ListFamily kInputAssignComboBox{"InputAssignComboBox%1", 1, 4};
inline const TextFamily kTimeActiveUInEdit{"TimeActiveUInEdit%1", 1, 4};
inline const TextFamily kActiveStateUInLabel{"ActiveStateUInLabel%1", 1, 4};
inline const CheckFamily kControlRestoreStateUINCheckBox{"ControlRestoreStateUINCheckBox%1", 1, 4};
inline const ListFamily kUseAnalogInputComboBox{"UseAnalogInputComboBox%1", 1, 5};
// Seven discrete input function lists; the model views set the lists of inputs 4..7.
inline const ListFamily kUseDigInComboBox{"UseDigInComboBox%1", 1, 7};
inline const CheckFamily kUseUINCheckBox{"UseUINCheckBox%1", 1, 4};
inline const CheckFamily kUseDigOutCheckBox{"UseDigOutCheckBox%1", 1, 4};
inline const TextFamily kTimeActiveStateDigOutEdit{"TimeActiveStateDigOutEdit%1", 1, 4};
inline const ListFamily kUseDigOutComboBox{"UseDigOutComboBox%1", 1, 4};
inline const ListFamily kUseSensorRS485ComboBox{"UseSensorRS485ComboBox%1", 1, 5};
inline const CheckFamily kUseWireSensorGroupBox{"UseWireSensorGroupBox%1", 1, 3};
inline const TextFamily kIButtonIDCodeEdit{"iButtonIDCodeEdit%1", 1, 4};
inline const CheckFamily kUseiButtonSecurityCheckBox{"UseiButtonSecurityCheckBox%1", 1, 4};
inline const CheckFamily kUseiButtonControlDigOutCheckBox{"UseiButtonControlDigOutCheckBox%1", 1, 4};
inline const TextFamily kIButtonCommentEdit{"iButtonCommentEdit%1", 1, 4};
// The temperature sensors' rows; the sensors' "ID" and clear buttons follow the keys' (5..7).
inline const TextFamily kDownLimitValueTemperatEdit{"DownLimitValueTemperatEdit%1", 1, 3};
inline const TextFamily kUPLimitValueTemperatEdit{"UPLimitValueTemperatEdit%1", 1, 3};
inline const TextFamily kLimitValueTempChangesSensorEdit{"LimitValueTempChangesSensorEdit%1", 1, 3};
// The only number-valued family; SettingsForm spins such controls as integers between their
// descriptor's limits.
inline const NumberFamily kTimeDelaySensorSpinEdit{"TimeDelaySensorSpinEdit%1", 1, 3};
inline const TextFamily kSensorComent{"SensorComent%1", 1, 3};
inline const ControlFamily kClearIDSensor{"ClearIDSensor%1", 1, 7};
inline const ControlFamily kERAPanel{"ERAPanel%1", 1, 8};
inline const TextFamily kValueSpeedDownEdit{"ValueSpeedDownEdit%1", 1, 5};
inline const TextFamily kValueSpeedUpEdit{"ValueSpeedUpEdit%1", 1, 5};
// The number sits inside the name, so input 3 gives "ControlSecurityDigIn3CheckBox".
inline const CheckFamily kControlSecurityDigInCheckBox{"ControlSecurityDigIn%1CheckBox", 1, 7};
inline const CheckFamily kCANMessCheckBox{"CANMessCheckBox%1", 1, 9};
// CAN log boxes run 1..25, wider than the 1..9 of the CAN message boxes.
inline const CheckFamily kCANlogCheckBox{"CANlogCheckBox%1", 1, 25};
// The satellite modem's events; the numbers of bits no event uses name no box.
inline const CheckFamily kEventSattelitCheckBox{"EventSattelitCheckBox%1", 1, 19, {3, 4, 18}};
// The two SIM cards' access points and the two telematic servers.
inline const TextFamily kAccessPointEdit{"TochkaDostupaAPN_SIM%1Edit", 1, 2};
inline const TextFamily kAccessPointLoginEdit{"LoginAPN_SIM%1Edit", 1, 2};
inline const TextFamily kAccessPointPasswordEdit{"ParrolAPN_SIM%1Edit", 1, 2};
inline const TextFamily kServerAddressMaskEdit{"IPTelematServer%1MaskEdit", 1, 2};
inline const TextFamily kServerPortMaskEdit{"PortTelematServer%1MaskEdit", 1, 2};
inline const TextFamily kEnablePhoneNumberEdit{"EnablePhoneNumberEdit%1", 1, 5};
// The networks of the white and black lists: an MCC edit and its MNC edit each.
inline const TextFamily kMCCEdit{"MCCEdit%1", 1, 20};
inline const TextFamily kMNCEdit{"MNCEdit%1", 1, 20};
inline const TextFamily kMCCBLEdit{"MCCBLEdit%1", 1, 20};
inline const TextFamily kMNCBLEdit{"MNCBLEdit%1", 1, 20};
// Two numbers, row 0..9 and byte 0..7, give 80 labels; row 2, byte 5 is "BitCAN2Label5".
inline const ControlFamily kCanByteLabel{"BitCAN%1Label%2", 0, 9, 0, 7}; // row, byte

} // namespace orbel::config
