// The package under test, loaded from KQDQL_PACKAGE_DIR (set by ctest).
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const packageDir = process.env.KQDQL_PACKAGE_DIR;
if (!packageDir) throw new Error('KQDQL_PACKAGE_DIR must name the built package folder');

export const { load } = await import(pathToFileURL(path.join(packageDir, 'kqdql.mjs')).href);
export const kq = await load();

// Characters outside the BMP: two UTF-16 units and four UTF-8 bytes each.
export const astral = '\u{1F600}\u{1D11E}';

export const worked = {
  query: 'SELECT DISTINCT o.id AS ident, COUNT(*) n\r\nFROM orders o, customers\r\n' +
    "WHERE o.total > 10 AND NOT o.state LIKE 'x%' AND (o.region = 'n' OR o.region IS NULL x)\r\n" +
    'GROUP BY o.id\r\nHAVING COUNT(*) >= 2\r\nORDER BY ident DESC, n',
  procedure: '<Procedure uid="17" qualifier="SALES" owner="dbo" name="GetOrders">\n' +
    '  <Option name="ActiveFlux" value="2"/>\n' +
    '  <Parameter name="from_date" type="Date" value="2008-01-01" formatString="yyyy-MM-dd" ' +
    'prompt="First order date"/>\n' +
    '  <Parameter name="region" type="String" value="north &amp; east" mode="InOut"/>\n' +
    '  <Parameter name="total" type="Float64" mode="Out"/>\n' +
    '  <Parameter name="rows" type="RefCursor"/>\n' +
    '</Procedure>',
};
