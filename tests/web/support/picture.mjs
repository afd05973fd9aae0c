// Colours of a screenshot, read back in the page itself (the browser decodes its own PNG), so the
// tests need no image package: for each area given in fractions of the picture, its mean colour
// and how many of its pixels are near white (text and glyphs) or a deep button blue.
export async function areaColours(page, png, areas) {
  return page.evaluate(async ({ data, areas }) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    return areas.map(([left, top, right, bottom]) => {
      const x = Math.floor(left * bitmap.width);
      const y = Math.floor(top * bitmap.height);
      const width = Math.max(1, Math.floor((right - left) * bitmap.width));
      const height = Math.max(1, Math.floor((bottom - top) * bitmap.height));
      const pixels = context.getImageData(x, y, width, height).data;
      const sum = [0, 0, 0];
      let white = 0;
      let buttonBlue = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        const [r, g, b] = [pixels[i], pixels[i + 1], pixels[i + 2]];
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
        if (r > 215 && g > 215 && b > 215) ++white;
        if (b < 110 && b > r + 15 && r < 60) ++buttonBlue;
      }
      const count = pixels.length / 4;
      return {
        mean: sum.map((s) => Math.round(s / count)),
        white: white / count,
        buttonBlue: buttonBlue / count,
      };
    });
  }, { data: png.toString('base64'), areas });
}

// Where the sky meets the sea in a column of a screenshot (x a fraction of its width): the
// fraction of its height where the light sky gives way to the deep blue water below, to a
// 300th of the height.
export async function horizonAt(page, png, x) {
  const rows = 300;
  const strips = Array.from({ length: rows }, (_, i) => [x, i / rows, x + 0.004, (i + 1) / rows]);
  const colours = await areaColours(page, png, strips);
  let seenSky = false;
  for (let i = 0; i < rows; ++i) {
    const [r, , b] = colours[i].mean;
    if (b > 180 && b > r + 30) seenSky = true;
    if (seenSky && b < 150 && b > r + 25) return i / rows;
  }
  return null;
}
