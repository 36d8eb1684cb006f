// The temperature diagram of a summer study without reheat: M and T.
#pragma once

#include "results/FrmPSDiagram.h"

class FrmPSNoHum : public FrmPSDiagram {
    Q_OBJECT
public:
    explicit FrmPSNoHum(QWidget* parent = nullptr)
        : FrmPSDiagram(DiagramKind::NoHum, QStringLiteral("FrmPSNoHum"), parent)
    {
    }
};
