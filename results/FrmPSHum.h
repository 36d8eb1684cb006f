// The temperature diagram of a winter study with humidifiers: M, T and S.
#pragma once

#include "results/FrmPSDiagram.h"

class FrmPSHum : public FrmPSDiagram {
    Q_OBJECT
public:
    explicit FrmPSHum(QWidget* parent = nullptr) : FrmPSDiagram(DiagramKind::Hum, QStringLiteral("FrmPSHum"), parent) {}
};
