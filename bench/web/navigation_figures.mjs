// The page's path finder timed in headless Chromium: its bake on the campaign's largest level, a
// new search around an island and the same way asked again (bench/web/nav_query_tool.cpp).
// Usage: node bench/web/navigation_figures.mjs   (after scripts/build-web)
import { launchBrowser, runWebTool, servePage } from '../../tests/web/support/page_session.mjs';

const server = await servePage();
const browser = await launchBrowser();
try {
  const context = await browser.newContext();
  const lines = await runWebTool(context, server.tools, 'broadside_web_navigation_bench', []);
  for (const line of lines) console.log(line);
} finally {
  await browser.close();
  await server.close();
}
