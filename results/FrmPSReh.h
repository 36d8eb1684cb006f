// The temperature diagram of a summer study with reheat: M, T and S.
#pragma once

#include "results/FrmPSDiagram.h"

class FrmPSReh : public FrmPSDiagram {
    Q_OBJECT
public:
    explicit FrmPSReh(QWidget* parent = nullptr) : FrmPSDiagram(DiagramKind::Reh, QStringLiteral("FrmPSReh"), parent) {}
};
