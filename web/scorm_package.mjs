// SPDX-License-Identifier: GPL-3.0-or-later
// The page as a SCORM 1.2 package for a school's learning platform (Canvas,
// Moodle): a zip with the manifest, imsmanifest.xml, and the page itself,
// nothing else. The same bytes on every build: fixed dates, a fixed order,
// and the manifest written the same way each time. The lesson's title and
// description come from the program's own words and their catalogues, the
// mastery score from the page's report.
//   node scorm_package.mjs PAGE WORDS_PROGRAM SCORM_SCRIPT OUTPUT
import {execFileSync} from 'node:child_process';
import {unlinkSync, writeFileSync} from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [pagePath, wordsPath, scormPath, outputPath] = process.argv.slice(2);
if (!outputPath) {
    console.error('usage: node scorm_package.mjs PAGE WORDS_PROGRAM SCORM_SCRIPT OUTPUT');
    process.exit(2);
}

const launch = path.basename(pagePath);
const words = JSON.parse(execFileSync(process.execPath, [wordsPath], {encoding: 'utf8'}));
// The report, a module, runs nothing without a browser's window: here it only gives its figures.
const {masteryScore} = await import(pathToFileURL(path.resolve(scormPath)).href);
if (!Number.isFinite(masteryScore)) {
    console.error(`scorm_package: ${scormPath} exports no mastery score`);
    process.exit(1);
}

const escapeXml = (text) => text.replace(/[&<>"]/g, (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
const title = escapeXml(words.caption);
// The title and what the platform shows a teacher beside it, in every
// standard the catalogues hold, each marked with its language, so that a
// platform can show the teacher's own.
const catalogues = JSON.parse(words.catalogues);
const inEvery = (source) => Object.entries(catalogues).map(([code, messages]) => {
    if (!(source in messages)) {
        console.error(`scorm_package: the catalogue ${code} lacks "${source}"`);
        process.exit(1);
    }
    return `<imsmd:langstring xml:lang="${code}">${escapeXml(messages[source])}</imsmd:langstring>`;
}).join('');
const manifest = `<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="no.sommerfugl.Sommerfugl" version="1.0"
          xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
          xmlns:imsmd="http://www.imsglobal.org/xsd/imsmd_rootv1p2p1">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
    <imsmd:lom>
      <imsmd:general>
        <imsmd:title>${inEvery(words.caption)}</imsmd:title>
${Object.keys(catalogues).map((code) => `        <imsmd:language>${code}</imsmd:language>\n`).join('')}\
        <imsmd:description>${inEvery(words.platformDescription)}</imsmd:description>
      </imsmd:general>
    </imsmd:lom>
  </metadata>
  <organizations default="vekselspreposisjonene">
    <organization identifier="vekselspreposisjonene">
      <title>${title}</title>
      <item identifier="flyturen" identifierref="siden" isvisible="true">
        <title>${title}</title>
        <adlcp:masteryscore>${masteryScore}</adlcp:masteryscore>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier="siden" type="webcontent" adlcp:scormtype="sco" href="${escapeXml(launch)}">
      <file href="${escapeXml(launch)}"/>
    </resource>
  </resources>
</manifest>
`;

// The zip itself is written by Python's zipfile (scorm_zip.py): fixed
// dates and a fixed order, so the same bytes on every build.
const manifestPath = `${outputPath}.imsmanifest.xml`;
writeFileSync(manifestPath, manifest);
try {
    execFileSync('python3', [path.join(path.dirname(new URL(import.meta.url).pathname), 'scorm_zip.py'), outputPath,
                             `imsmanifest.xml=${manifestPath}`, `${launch}=${pagePath}`], {stdio: 'inherit'});
} finally {
    unlinkSync(manifestPath);
}
