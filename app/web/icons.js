#!/usr/bin/env node
// Draws the game's icon (icon.svg: filled rects, rounded rects and circles in #rrggbb colours on a
// viewBox) into the PNG icons the manifest and the page name, at build time, with 4x4 samples a
// pixel. Only that small SVG subset is understood; anything else in the file stops the build, so a
// redrawn icon never ships half drawn.
//   node icons.js ICON_SVG OUT_DIR
// Writes icon-192.png, icon-512.png, icon-maskable-512.png (the figure shrunk into the middle 80 %,
// the safe zone launchers keep when they crop to a circle or a squircle) and apple-touch-icon.png (180).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const ICONS = [
  { name: "icon-192.png", size: 192, figure: 1 },
  { name: "icon-512.png", size: 512, figure: 1 },
  { name: "icon-maskable-512.png", size: 512, figure: 0.8 },
  { name: "apple-touch-icon.png", size: 180, figure: 1 },
];
const SAMPLES = 4;

// The drawing as { width, height, shapes: [{ kind, ..., rgb }] } in viewBox units.
function parseSvg(text, file) {
  const viewBox = /<svg\b[^>]*\bviewBox="([^"]+)"/.exec(text);
  if (!viewBox) throw new Error(`${file}: no viewBox on the <svg> element`);
  const [, , width, height] = viewBox[1].trim().split(/[\s,]+/).map(Number);
  const shapes = [];
  const body = text.replace(/<\?xml[^>]*>|<!--[\s\S]*?-->|<\/?svg\b[^>]*>/g, "");
  for (const match of body.matchAll(/<(\w+)\b([^>]*?)\/>|(\S)/g)) {
    if (match[3]) throw new Error(`${file}: unexpected text near "${body.substr(match.index, 30)}"`);
    const [, kind, attributeText] = match;
    const a = {};
    for (const [, key, value] of attributeText.matchAll(/([\w-]+)="([^"]*)"/g)) a[key] = value;
    const rgb = /^#([0-9a-f]{6})$/i.exec(a.fill || "");
    if (!rgb) throw new Error(`${file}: <${kind}> needs a fill of the form #rrggbb, not "${a.fill}"`);
    const colour = [0, 2, 4].map((i) => parseInt(rgb[1].substr(i, 2), 16));
    const n = (key, fallback) => {
      const v = a[key] === undefined ? fallback : Number(a[key]);
      if (!Number.isFinite(v)) throw new Error(`${file}: <${kind}> has no number in ${key}="${a[key]}"`);
      return v;
    };
    if (kind === "rect") {
      shapes.push({ kind, x: n("x", 0), y: n("y", 0), w: n("width"), h: n("height"), r: n("rx", 0), rgb: colour });
    } else if (kind === "circle") {
      shapes.push({ kind, cx: n("cx", 0), cy: n("cy", 0), r: n("r"), rgb: colour });
    } else {
      throw new Error(`${file}: <${kind}> is not drawn by icons.js (rect and circle only)`);
    }
  }
  return { width, height, shapes };
}

function inside(shape, x, y) {
  if (shape.kind === "circle") return (x - shape.cx) ** 2 + (y - shape.cy) ** 2 <= shape.r * shape.r;
  const { x: left, y: top, w, h } = shape;
  if (x < left || y < top || x > left + w || y > top + h) return false;
  const r = Math.min(shape.r, w / 2, h / 2);
  // Outside the corners' squares the rect is square; inside them, within the corner's circle.
  const cx = Math.min(Math.max(x, left + r), left + w - r);
  const cy = Math.min(Math.max(y, top + r), top + h - r);
  return (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

function bounds(shape) {
  return shape.kind === "circle"
    ? [shape.cx - shape.r, shape.cy - shape.r, shape.cx + shape.r, shape.cy + shape.r]
    : [shape.x, shape.y, shape.x + shape.w, shape.y + shape.h];
}

// RGBA pixels, opaque. The first shape is the background and always fills the square; the others
// are scaled by `figure` about the middle.
function draw(drawing, size, figure) {
  const pixels = new Uint8Array(size * size * 4);
  const scale = size / drawing.width;
  drawing.shapes.forEach((shape, index) => {
    const k = index === 0 ? 1 : figure;
    const toPixel = (v, middle) => (middle + (v - middle) * k) * scale;
    const [x0, y0, x1, y1] = bounds(shape);
    const mx = drawing.width / 2, my = drawing.height / 2;
    const px0 = Math.max(0, Math.floor(toPixel(x0, mx))), px1 = Math.min(size, Math.ceil(toPixel(x1, mx)));
    const py0 = Math.max(0, Math.floor(toPixel(y0, my))), py1 = Math.min(size, Math.ceil(toPixel(y1, my)));
    for (let py = py0; py < py1; ++py) {
      for (let px = px0; px < px1; ++px) {
        let hits = 0;
        for (let sy = 0; sy < SAMPLES; ++sy)
          for (let sx = 0; sx < SAMPLES; ++sx) {
            // The sample back in drawing units.
            const x = mx + (((px + (sx + 0.5) / SAMPLES) / scale) - mx) / k;
            const y = my + (((py + (sy + 0.5) / SAMPLES) / scale) - my) / k;
            if (inside(shape, x, y)) ++hits;
          }
        if (!hits) continue;
        const alpha = hits / (SAMPLES * SAMPLES);
        const at = (py * size + px) * 4;
        for (let c = 0; c < 3; ++c) pixels[at + c] = Math.round(pixels[at + c] * (1 - alpha) + shape.rgb[c] * alpha);
        pixels[at + 3] = 255;
      }
    }
  });
  return pixels;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function png(pixels, size) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) {
    rows[y * (size * 4 + 1)] = 0;  // no filter
    Buffer.from(pixels.buffer, y * size * 4, size * 4).copy(rows, y * (size * 4 + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

if (require.main === module) {
  const [svgFile, outDir] = process.argv.slice(2);
  if (!svgFile || !outDir) {
    console.error("usage: icons.js ICON_SVG OUT_DIR");
    process.exit(2);
  }
  try {
    const drawing = parseSvg(fs.readFileSync(svgFile, "utf8"), svgFile);
    if (drawing.width !== drawing.height) throw new Error(`${svgFile}: the icon must be square`);
    fs.mkdirSync(outDir, { recursive: true });
    for (const icon of ICONS)
      fs.writeFileSync(path.join(outDir, icon.name), png(draw(drawing, icon.size, icon.figure), icon.size));
  } catch (error) {
    console.error(`icons.js: ${error.message}`);
    process.exit(1);
  }
}

module.exports = { ICONS };
