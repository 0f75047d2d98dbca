// Debian's chromium as the web checks start it: headless, on a fresh profile,
// with everything that would reach the network off (the machine's network is
// closed to it). ZV_CHROMIUM names another binary.
import puppeteer from 'puppeteer-core';

export function launchChromium(profileDir) {
  return puppeteer.launch({
    executablePath: process.env.ZV_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profileDir}`],
  });
}
