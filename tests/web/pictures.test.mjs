// The browser build has the browser decode the sprite atlas page off the page's thread
// (createImageBitmap, premultiplied, no colour conversion) and uploads that bitmap's rows as the
// page's texture, a strip at a time, in place of stb_image's decoding and
// TextureCache::Premultiply. This checks that the browser's bytes are the ones the native path
// makes: each colour times alpha, rounded.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {describe, test} from 'node:test';

import {decodePng, openPhone, repoRoot, screenshot, serverAndBrowser, waitReady, whyNotRunnable,} from './harness.mjs';

const skip = whyNotRunnable();

describe('the sprite pictures the browser decodes', {skip: skip || false}, () => {
    const web = serverAndBrowser();

    test(
        'the atlas page uploaded in strips from the browser\'s bitmap holds the premultiplied pixels of the file',
        async () => {
            const file = fs.readFileSync(path.join(repoRoot, 'assets', 'sprites', 'atlas', 'atlas.png'));
            const {width, height, pixels} = decodePng(file);
            const expected = Buffer.from(pixels);
            for (let i = 0; i < expected.length; i += 4) {
                const a = expected[i + 3];
                for (let c = 0; c < 3; ++c) expected[i + c] = Math.floor((expected[i + c] * a + 127) / 255);
            }
            const page = await web.browser.newPage();
            try {
                await page.goto(web.server.url);
                const uploaded = await page.evaluate(async (base64) => {
                    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
                    const bitmap = await createImageBitmap(
                        new Blob([bytes]), {premultiplyAlpha: 'premultiply', colorSpaceConversion: 'none'});
                    const gl = new OffscreenCanvas(1, 1).getContext('webgl2');
                    const texture = gl.createTexture();
                    gl.bindTexture(gl.TEXTURE_2D, texture);
                    gl.texImage2D(
                        gl.TEXTURE_2D, 0, gl.RGBA8, bitmap.width, bitmap.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
                    // As the game does: strips of a megabyte, each from the bitmap's rows from UNPACK_SKIP_ROWS on.
                    const rows = Math.floor((1 << 20) / (bitmap.width * 4));
                    for (let y = 0; y < bitmap.height; y += rows) {
                        gl.pixelStorei(gl.UNPACK_SKIP_ROWS, y);
                        gl.texSubImage2D(
                            gl.TEXTURE_2D, 0, 0, y, bitmap.width, Math.min(rows, bitmap.height - y), gl.RGBA,
                            gl.UNSIGNED_BYTE, bitmap);
                    }
                    gl.pixelStorei(gl.UNPACK_SKIP_ROWS, 0);
                    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
                    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
                    const rgba = new Uint8Array(bitmap.width * bitmap.height * 4);
                    gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
                    let text = '';
                    for (let i = 0; i < rgba.length; i += 0x8000)
                        text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
                    return {width: bitmap.width, height: bitmap.height, base64: btoa(text)};
                }, file.toString('base64'));
                assert.deepEqual([uploaded.width, uploaded.height], [width, height]);
                const actual = Buffer.from(uploaded.base64, 'base64');
                let differing = 0;
                for (let i = 0; i < expected.length; ++i)
                    if (actual[i] !== expected[i]) ++differing;
                assert.equal(differing, 0, `${differing} of ${expected.length} bytes differ`);
            } finally {
                await page.close();
            }
        });
    test('without createImageBitmap the page reads the atlas page itself and shows the same picture', async () => {
        // The start's screen below the parking lot holds atlas sprites only (the power-up buttons,
        // their icons and coins), and nothing moves there.
        const band = async (withBitmaps) => {
            const {context, page} = await openPhone(web.browser);
            try {
                if (!withBitmaps)
                    await context.addInitScript(() => {
                        delete window.createImageBitmap;
                    });
                await page.goto(`${web.server.url}?seed=7`);
                await waitReady(page);
                assert.equal(
                    await page.evaluate(() => typeof window.createImageBitmap), withBitmaps ? 'function' : 'undefined');
                assert.ok(!page.lines.some((line) => /drawn plain|cannot be/.test(line)), page.lines.join('\n'));
                const shot = await screenshot(page);
                const from = Math.round(shot.height * 0.82) * shot.width * 4;
                return shot.pixels.subarray(from);
            } finally {
                await context.close();
            }
        };
        const decodedByTheBrowser = await band(true);
        const readByTheGame = await band(false);
        let differing = 0;
        for (let i = 0; i < decodedByTheBrowser.length; ++i)
            if (decodedByTheBrowser[i] !== readByTheGame[i]) ++differing;
        assert.equal(differing, 0, `${differing} of ${decodedByTheBrowser.length} bytes differ`);
    });
});
