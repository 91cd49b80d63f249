-- A year of use by 100,000 installations, for timing the statistics: a third of them with a
-- callsign, each active on about 30 days of the last 365, 5,000 survey answers. stats.sh puts in
-- NOW (UTC ms), TODAY (the local day number of NOW) and the dialect's PAD12(x) and CHR(x).
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO installs (install_id, first_seen, last_seen, callsign, version, os)
SELECT '00000000-0000-4000-8000-' || PAD12(i),
       NOW - (i % 365) * DAYMS - 3600000,
       NOW - (i % 30) * DAYMS - (i % 7) * 60000,
       CASE WHEN i % 3 = 0 THEN 'PY' || CAST(i % 10 AS TEXT) || CHR(65 + i % 26) || CHR(65 + (i / 26) % 26)
                                || CHR(65 + (i / 676) % 26) END,
       CASE WHEN i % 5 = 0 THEN '0.7.0' ELSE '0.7.1' END,
       CASE i % 3 WHEN 0 THEN 'linux' WHEN 1 THEN 'windows' ELSE 'macos' END
FROM n;

WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 29)
INSERT INTO activity (day, install_id)
SELECT DISTINCT TODAY - ((CAST(substr(install_id, 25) AS INTEGER) * 7 + j * 12) % 365), install_id
FROM installs, k;

INSERT INTO callsigns (callsign, install_id, first_seen, last_seen, version, os)
SELECT callsign, install_id, first_seen, last_seen, version, os FROM installs
WHERE callsign IS NOT NULL;

WITH RECURSIVE m(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM m WHERE i < 4999)
INSERT INTO nps (install_id, score, comment, callsign, version, created_at)
SELECT '00000000-0000-4000-8000-' || PAD12(i * 19), i % 11,
       CASE WHEN i % 4 = 0 THEN 'Comentário ' || i ELSE '' END, NULL, '0.7.1',
       NOW - (i % 365) * DAYMS
FROM m;
