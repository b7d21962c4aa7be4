#pragma once

#include "config/model/ControlKey.h"

namespace orbel::config {

// The numbered controls rule code addresses, with the numbers the pages hold.
inline const ControlFamily kActiveStateDigInLabel{"ActiveStateDigInLabel%1", 1, 7};
inline const ControlFamily kAdressSensorDecEdit{"AdressSensorDecEdit%1", 1, 5};
inline const ControlFamily kAdressSensorHexEdit{"AdressSensorHexEdit%1", 1, 5};
inline const ControlFamily kAnalogInCheckBox{"AnalogInCheckBox%1", 1, 5};
inline const ControlFamily kAveragingIntervalEdit{"AveragingIntervalEdit%1", 1, 5};
inline const ControlFamily kCANComboBox{"CANComboBox%1", 0, 9};
inline const ControlFamily kCANFMSLabel{"CANFMSLabel%1", 0, 9};
inline const ControlFamily kCANValueEdit{"CANValueEdit%1", 0, 9};
inline const ControlFamily kCanPeriodComboBox{"CanPeriodComboBox%1", 0, 5};
inline const ControlFamily kConnectedSensorCheckBox{"ConnectedSensorCheckBox%1", 1, 5};
inline const ControlFamily kControlRestoreStateDigInCheckBox{"ControlRestoreStateDigInCheckBox%1", 1, 7};
inline const ControlFamily kDigPanel{"DigPanel%1", 1, 4};
inline const ControlFamily kDigitalInCheckBox{"DigitalInCheckBox%1", 1, 7};
inline const ControlFamily kGeoZonePanel{"GeoZonePanel%1", 1, 5};
inline const ControlFamily kIDSensorButton{"IDSensorButton%1", 1, 7};
inline const ControlFamily kIDSensorEdit{"IDSensorEdit%1", 1, 3};
inline const ControlFamily kInAssignComboBox{"InAssignComboBox%1", 1, 4};
inline const ControlFamily kLSBLabel{"LSBLabel%1", 0, 9};
inline const ControlFamily kLimitValueSignalChangesEdit{"LimitValueSignalChangesEdit%1", 1, 5};
inline const ControlFamily kLowerLimitSignalEdit{"LowerLimitSignalEdit%1", 1, 5};
inline const ControlFamily kMSBLabel{"MSBLabel%1", 0, 9};
inline const ControlFamily kMaskDL{"MaskDL%1", 1, 5};
inline const ControlFamily kMaskSH{"MaskSH%1", 1, 5};
inline const ControlFamily kNameGeoEdit{"NameGeoEdit%1", 1, 5};
inline const ControlFamily kDopuskGeoEdit{"DopuskGeoEdit%1", 1, 5};
inline const ControlFamily kMaskSHText{"MaskSH%1_t", 1, 5};
inline const ControlFamily kMaskDLText{"MaskDL%1_t", 1, 5};
inline const ControlFamily kNumberGeoZoneCheckBox{"NumberGeoZoneCheckBox%1", 1, 5};
inline const ControlFamily kOptionalDataCheckBox{"OptionalDataCheckBox%1", 1, 13};
inline const ControlFamily kRadEdit{"RadEdit%1", 1, 5};
inline const ControlFamily kSecondLongitudeLabel{"SecondLongitudeLabel%1", 1, 5};
inline const ControlFamily kSecondPointLabel{"SecondPointLabel%1", 1, 5};
inline const ControlFamily kSendDataGeoZoneCheckBox{"SendDataGeoZoneCheckBox%1", 1, 4};
inline const ControlFamily kSensorPanel{"SensorPanel%1", 1, 3};
inline const ControlFamily kTimeActiveSignalDigInEdit{"TimeActiveSignalDigInEdit%1", 1, 7};
inline const ControlFamily kTypeGeoZoneLabel{"TypeGeoZoneLabel%1", 1, 5};
inline const ControlFamily kTypeInLabel{"TypeInLabel%1", 1, 4};
inline const ControlFamily kUpperLimitSignalEdit{"UpperLimitSignalEdit%1", 1, 5};
inline const ControlFamily kUseAnalogInputComboBox{"UseAnalogInputComboBox%1", 1, 5};
inline const ControlFamily kUseDigInComboBox{"UseDigInComboBox%1", 1, 7};
inline const ControlFamily kUseDigOutCheckBox{"UseDigOutCheckBox%1", 1, 4};
inline const ControlFamily kUseSensorRS485ComboBox{"UseSensorRS485ComboBox%1", 1, 5};
inline const ControlFamily kUseWireSensorGroupBox{"UseWireSensorGroupBox%1", 1, 3};
inline const ControlFamily kIButtonIDCodeEdit{"iButtonIDCodeEdit%1", 1, 4};
inline const ControlFamily kERAPanel{"ERAPanel%1", 1, 8};
inline const ControlFamily kValueSpeedDownEdit{"ValueSpeedDownEdit%1", 1, 5};
inline const ControlFamily kValueSpeedUpEdit{"ValueSpeedUpEdit%1", 1, 5};
inline const ControlFamily kControlSecurityDigInCheckBox{"ControlSecurityDigIn%1CheckBox", 1, 7};
inline const ControlFamily kCANMessCheckBox{"CANMessCheckBox%1", 1, 9};
inline const ControlFamily kCANlogCheckBox{"CANlogCheckBox%1", 1, 25};
// The networks of the white and black lists: an MCC edit and its MNC edit each.
inline const ControlFamily kMCCEdit{"MCCEdit%1", 1, 20};
inline const ControlFamily kMNCEdit{"MNCEdit%1", 1, 20};
inline const ControlFamily kMCCBLEdit{"MCCBLEdit%1", 1, 20};
inline const ControlFamily kMNCBLEdit{"MNCBLEdit%1", 1, 20};
inline const ControlFamily kCanByteLabel{"BitCAN%1Label%2", 0, 9, 0, 7}; // row, byte

} // namespace orbel::config
