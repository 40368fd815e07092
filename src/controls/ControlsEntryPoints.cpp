#include "controls/ControlsEntryPoints.h"

#include "controls/base/ControlEvents.h"
#include "controls/base/PaneAccessors.h"

constexpr Routine kRows[] = {
    // Compiled event code and new objects.
    QN_ROUTINE(RuntimeExchangeSelfAndMe),
    QN_ROUTINE(RuntimeExchangeSelfAndMeClass),
    QN_ROUTINE(RuntimeExchangeSelfAndMeObj),
    QN_ROUTINE(RuntimeMassPropertySetter),

    // The accessors that control classes name in their rows.
    QN_ROUTINE(RuntimePaneAccessorMode),
    QN_ROUTINE(paneStringGetter),
    QN_ROUTINE(paneStringSetter),
    QN_ROUTINE(paneBoolGetter),
    QN_ROUTINE(paneBoolSetter),
    QN_ROUTINE(paneIntGetter),
    QN_ROUTINE(paneIntSetter),
    QN_ROUTINE(paneObjGetter),
    QN_ROUTINE(paneObjSetter),
    QN_ROUTINE(paneShortGetter),
    QN_ROUTINE(paneShortSetter),
    QN_ROUTINE(ControlTextFontSetter),
    QN_ROUTINE(ControlTextSizeSetter),
    QN_ROUTINE(ControlBoldSetter),
    QN_ROUTINE(ControlItalicSetter),
    QN_ROUTINE(ControlUnderlineSetter),
    QN_ROUTINE(ControlFontFlagGetter),
};

constexpr RoutineList kControlsEntryPoints = kRows;
