#pragma once
// A shown form holding an XY plot whose two axes run from -40 to 20 and keep still, for the
// tests of the objects drawn in and beside its data view (limits, tables, annotations).

#include <QImage>

#include "InstrumentFixture.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotDataView.h"

// The control's own input entry points, as its window calls them.
struct TObjectsPlot : TiXYPlot {
    using TiComponent::MouseDown;
    using TiComponent::MouseMove;
    using TiComponent::MouseUp;
    using TiXYPlot::TiXYPlot;
};

class PlotObjectsTest : public InstrumentTestBase {
  protected:
    void SetUp() override {
        InstrumentTestBase::SetUp();
        form->SetBounds(40, 40, 460, 380);
        plot = Add<TObjectsPlot>(0, 0, 440, 340);
        for (TiPlotAxis* a : {X(), Y()}) {
            a->SetMinSpan(-40, 60);
            a->SetTrackingEnabled(false);
        }
        plot->SetTitleVisible(false);
        Shot();  // lays the plot out
    }
    TiPlotAxis* X() { return plot->GetXAxis(0); }
    TiPlotAxis* Y() { return plot->GetYAxis(0); }
    TRect View() { return plot->GetDataView(0)->DrawRect(); }
    TPoint At(double x, double y) { return {X()->PositionToPixels(x), Y()->PositionToPixels(y)}; }
    // The plot as the screen shows it after a fresh paint.
    QImage Shot() {
        plot->InvalidateNow();
        image = Grab(plot);
        return image;
    }
    TColor Px(int x, int y) const { return PixelOf(image, x, y); }
    TColor Px(TPoint p) const { return PixelOf(image, p.x, p.y); }
    void Drag(TPoint from, TPoint to) {
        plot->MouseDown(mbLeft, 0, from.x, from.y);
        plot->MouseMove(0, (from.x + to.x) / 2, (from.y + to.y) / 2);
        plot->MouseMove(0, to.x, to.y);
        Shot();  // the window repaints before the release comes
        plot->MouseUp(mbLeft, 0, to.x, to.y);
    }

    TObjectsPlot* plot = nullptr;
    QImage image;
};
