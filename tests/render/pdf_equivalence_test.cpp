// The PDF written from the page records against the same pages painted
// through Qt's PDF engine (the printer path): rasterised alike, the two
// agree pixel for pixel within one pixel of shift.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/fileio.h"
#include "draw/pdf_file.h"
#include "draw/print_engine.h"
#include "draw/report_text.h"
#include "render/qt_pdf_reference.h"
#include "render/render.h"

namespace vaultra {
namespace {

namespace fs = std::filesystem;

using test::QtReferencePdf;

// Unused operands stay 0, so one helper serves commands with one to four values.
PageCommand Command(Cmd c, int a, int b = 0, int d = 0, int e = 0) {
  PageCommand p;
  p.cmd = c;
  p.v[0] = a, p.v[1] = b, p.v[2] = d, p.v[3] = e;
  return p;
}

class PdfEquivalence : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without `pdftoppm` neither PDF can be rasterised, so the whole test is skipped rather than
    // failed.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
    render::EnsureGuiApplication();
    dir_ = fs::temp_directory_path() / ("vaultra_pdfeq_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // The `error_code` overload keeps a failed cleanup from throwing in `TearDown`.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Writes the PDF bytes to disk, then rasterises the first page at 100 dpi in grey. With
  // `-singlefile`, `pdftoppm` writes `name.pgm`, which is read back as 8-bit grey.
  QImage Raster(const std::string& pdf, const std::string& name) {
    const fs::path file = dir_ / (name + ".pdf");
    EXPECT_TRUE(WriteFileAtomic(FromFsPath(file), pdf));
    const std::string cmd =
        "pdftoppm -r 100 -gray -singlefile " + file.string() + " " + (dir_ / name).string();
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    QImage img(QString::fromStdString((dir_ / (name + ".pgm")).string()));
    return img.convertToFormat(QImage::Format_Grayscale8);
  }
  // Pixels of a that differ by more than half the grey range from every
  // pixel of b within one pixel, and the same the other way.
  static int Mismatches(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    auto one_way = [](const QImage& x, const QImage& y) {
      int bad = 0;
      for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
          const int v = x.constScanLine(r)[c];
          // `best` is the smallest absolute grey difference between `x(r, c)` and the 3x3
          // neighbourhood in `y`, clipped at the edges. A pixel is bad only when even its closest
          // neighbour differs by more than 128, so a one-pixel shift costs nothing.
          int best = 255;
          for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
              const int rr = r + dr, cc = c + dc;
              if (rr < 0 || cc < 0 || rr >= y.height() || cc >= y.width()) continue;
              best = std::min(best, std::abs(v - y.constScanLine(rr)[cc]));
            }
          if (best > 128) ++bad;
        }
      return bad;
    };
    // Checking both directions catches ink that is present in only one of the two images.
    return one_way(a, b) + one_way(b, a);
  }
  // Ink counts pixels darker than mid-grey.
  static int Ink(const QImage& a) {
    int n = 0;
    for (int r = 0; r < a.height(); ++r)
      for (int c = 0; c < a.width(); ++c) n += a.constScanLine(r)[c] < 128;
    return n;
  }
  fs::path dir_;
};

TEST_F(PdfEquivalence, TextTablesLinesAndShapesLandWhereQtPutsThem) {
  PrintEngine pe;
  pe.BeginReportPages(1800, 2700);
  pe.SelectPageSlot(kFirstBodySlot);
  pe.NewPage();
  double y = 0;
  // `y` advances by one line step before each line is printed.
  PrintLine(pe, 1.0, y += kStepLine, "$>>%. 設計条件  Gothic ｺﾞｼｯｸ 0123");
  PrintLine(pe, 1.0, y += kStepLine,
            "  鉄筋の応力度は許容応力度以下である。 σs = 123.45 N/mm2  O.K.");
  PrintLine(pe, 1.0, y += kStepLine, "┌────┬────┐");
  PrintLine(pe, 1.0, y += kStepLine, "│ 部材 │  Ｍ  │");
  PrintLine(pe, 1.0, y += kStepLine, "└────┴────┘");
  // Proportional faces, a rotated line and coloured text.
  pe.SetTextFont(3.6, 1.8, 0, 2);
  PrintLine(pe, 1.0, y += kStepLine, "ＭＳ Ｐゴシック proportional text");
  pe.SetTextFont(3.6, 1.8, 0, 3);
  PrintLine(pe, 1.0, y += kStepLine, "ＭＳ Ｐ明朝 proportional text");
  pe.SetFontColor(0x0000FF);
  pe.SetTextFont(5.0, 2.5, 90, 1);
  pe.DrawText(60, 150, 0, 0, "縦書き 90°");
  pe.SetFontColor(0);
  std::vector<PageCommand> extra;
  auto cmd = [&](Cmd c, int a, int b = 0, int d = 0, int e = 0) {
    extra.push_back(Command(c, a, b, d, e));
  };
  cmd(Cmd::kPenWidth, 3);
  // Each pen style gets its own row, 40 units lower than the last: a long horizontal stroke, then
  // a 30-unit vertical one, so that dashes are compared on both axes.
  for (int style = kPenSolid; style <= kPenDashDotDot; ++style) {
    cmd(Cmd::kPenStyle, style);
    cmd(Cmd::kMoveTo, 200, 1200 + 40 * style);
    cmd(Cmd::kLineTo, 1000, 1200 + 40 * style);
    cmd(Cmd::kLineTo, 1000, 1230 + 40 * style);
  }
  cmd(Cmd::kPenStyle, kPenSolid);
  cmd(Cmd::kPenWidth, 1);
  cmd(Cmd::kBrushColor, 0x808080);
  cmd(Cmd::kBrushStyle, kBrushSolid);
  cmd(Cmd::kEllipse, 1200, 1200, 1500, 1400);
  cmd(Cmd::kFillRect, 200, 1500, 600, 1600);
  cmd(Cmd::kBrushColor, 0);
  cmd(Cmd::kBrushStyle, kBrushClear);
  cmd(Cmd::kEllipse, 700, 1500, 800, 1600);
  // `points` holds flat x, y pairs: here three vertices.
  PageCommand poly;
  poly.cmd = Cmd::kPolygon;
  poly.points = {200, 1700, 600, 1700, 400, 1900};
  extra.push_back(poly);
  poly.cmd = Cmd::kPolyline;
  poly.points = {700, 1700, 900, 1900, 1100, 1700};
  extra.push_back(poly);
  // A figure image: a red-to-blue ramp over a dark lower half.
  auto image = std::make_shared<RasterImage>();
  image->width = 40, image->height = 20;
  // Top ten rows: red falls from 255 by 6 per column (to 21 at column 39) while blue rises by 6
  // (to 234). Bottom ten rows are a flat dark grey.
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 40; ++c)
      image->pixels.push_back(r >= 10 ? 0xFF202020u
                                      : 0xFF000000u | (255u - c * 6) << 16 | (c * 6u));
  PageCommand picture = Command(Cmd::kImage, 1200, 1500, 1600, 1700);
  picture.image = image;
  extra.push_back(picture);
  // `records` is declared by value, so the extra commands are appended to this copy and the
  // engine's own records stay as they were.
  PageRecords records = pe.records();
  for (const PageCommand& c : extra) records.Append(c);

  const std::vector<int> page_slots = {kFirstBodySlot + 1};
  std::string ours, error;
  ASSERT_TRUE(MakePdf(records, page_slots, 300, &ours, &error)) << error;
  // The same records go through both writers and are then rasterised the same way, so only the
  // writers can differ.
  const QImage a = Raster(ours, "ours"), b = Raster(QtReferencePdf(records, page_slots), "qt");
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(b.isNull());
  EXPECT_GT(Ink(a), 3000) << "the page is not blank";
  // A dash pattern off by a pen width, or glyphs a tenth of a cell too
  // high, already give dozens.
  EXPECT_LE(Mismatches(a, b), 5) << "ink " << Ink(a);
}

TEST_F(PdfEquivalence, HatchedFillsShadeTheirAreaLikeQt) {
  PageRecords records;
  records.Select(kFirstBodySlot);
  auto add = [&](Cmd c, int a, int b = 0, int d = 0, int e = 0) {
    records.Append(Command(c, a, b, d, e));
  };
  add(Cmd::kBrushColor, 0);
  for (int style = kBrushHorizontal; style <= kBrushDiagCross; ++style) {
    add(Cmd::kBrushStyle, style);
    // Each brush gets its own 200-unit-wide box, 250 units apart: the first spans 100 to 300, the
    // second 350 to 550.
    const int x = 100 + (style - kBrushHorizontal) * 250;
    add(Cmd::kFillRect, x, 300, x + 200, 600);
  }
  std::string ours, error;
  ASSERT_TRUE(MakePdf(records, {kFirstBodySlot}, 300, &ours, &error)) << error;
  const QImage a = Raster(ours, "ours"),
               b = Raster(QtReferencePdf(records, {kFirstBodySlot}), "qt");
  // Hatches are finer than the raster: compare the shade of each area.
  for (int k = 0; k < 6; ++k) {
    // Record units / 10 + 15 gives millimetres, and `* 100 / 25.4` turns them into pixels at 100
    // dpi. For k = 0: `x = (15 + 11) * 100 / 25.4 = 102` and `y = (15 + 31) * 100 / 25.4 = 181`.
    // The 20 x 30 pixel sample then sits 10 units inside each box.
    const QRect area(static_cast<int>((15 + (110.0 + k * 250) / 10) * 100 / 25.4),
                     static_cast<int>((15 + 310.0 / 10) * 100 / 25.4), 20, 30);
    auto mean = [&](const QImage& img) {
      double sum = 0;
      for (int r = area.top(); r <= area.bottom(); ++r)
        for (int c = area.left(); c <= area.right(); ++c) sum += img.constScanLine(r)[c];
      return sum / (area.width() * area.height());
    };
    // A mean under 250 shows the hatch put some ink in the area. The looser match against Qt's
    // mean allows for differing hatch spacing.
    EXPECT_LT(mean(a), 250) << "brush " << k + kBrushHorizontal << " shades its area";
    EXPECT_NEAR(mean(a), mean(b), 60) << "brush " << k + kBrushHorizontal;
  }
}

}  // namespace
}  // namespace vaultra
